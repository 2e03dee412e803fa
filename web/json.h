/*
 * Appends JSON to a string the caller owns, through calls that chain. Commas and colons come from
 * one shared flag, but nesting is not checked: the caller pairs each open with its close and gives
 * a key before each value in an object.
 */
#pragma once

// A small writer of JSON texts, for what the binding hands the page: keys
// and strings are UTF-8, written as they are but for the characters JSON
// must escape.

#include <string>
#include <string_view>

#include "catalogue/layout.h"

namespace polkano::web {

class Json {
 public:
  explicit Json(std::string& out) : out_(out) { out_.clear(); }

  Json& open(char bracket) {
    comma();
    out_ += bracket;
    first_ = true;
    return *this;
  }
  Json& close(char bracket) {
    out_ += bracket;
    first_ = false;
    return *this;
  }
  // The colon counts as a fresh start, so the value that follows gets no comma.
  Json& key(std::string_view name) {
    string(name);
    out_ += ':';
    first_ = true;
    return *this;
  }
  Json& string(std::string_view utf8) {
    comma();
    out_ += '"';
    for (char c : utf8) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and be
        // escaped as controls.
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        static const char hex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += hex[(c >> 4) & 0xF];
        out_ += hex[c & 0xF];
      } else {
        out_ += c;
      }
    }
    out_ += '"';
    return *this;
  }
  Json& number(double value) {
    comma();
    const auto whole = static_cast<long long>(value);
    // Whole values print without decimals: 12 gives 12, 8.25 gives 8.250000.
    out_ += static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value);
    return *this;
  }
  Json& boolean(bool value) {
    comma();
    out_ += value ? "true" : "false";
    return *this;
  }
  Json& null() {
    comma();
    out_ += "null";
    return *this;
  }
  Json& field(std::string_view name, std::string_view value) { return key(name).string(value); }
  // Without this overload a literal would convert to bool and print as true.
  Json& field(std::string_view name, const char* value) { return key(name).string(value); }
  Json& field(std::string_view name, int value) { return key(name).number(value); }
  Json& field(std::string_view name, bool value) { return key(name).boolean(value); }
  Json& rect(const layout::Rect& r) {
    return open('[').number(r.left).number(r.top).number(r.width).number(r.height).close(']');
  }
  Json& colour(const layout::Colour& c) {
    return open('[').number(c.red).number(c.green).number(c.blue).close(']');
  }

 private:
  void comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string& out_;
  // True just after a bracket or key; close clears it, since the closed container is itself an
  // element.
  bool first_ = true;
};

}  // namespace polkano::web
