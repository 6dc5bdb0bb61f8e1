/*
 * Sets Qt's process-wide default locale, which QLocale objects default-constructed afterwards take
 * up.
 */
#include "ChineseLocale.h"

#include <QLocale>

namespace shell {

void UseChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

} // namespace shell
