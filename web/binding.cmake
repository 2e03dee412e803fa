# What the page's binding is built on: the core's libraries, and nothing of
# the desktop. tests/walls tries this same set in the desktop's build.
add_library(webBinding INTERFACE)
target_link_libraries(webBinding INTERFACE game words recordBytes)
