#include "desktop/qtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace polkano {

bool installQtTexts() {
  // Lives as long as the application that uses it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // Qt's installed translations, else the copy a program without them
  // carries inside.
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      !translator->load(QStringLiteral("qtbase_ja"), QStringLiteral(":/translations"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace polkano
