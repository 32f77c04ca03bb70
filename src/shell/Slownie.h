// A whole number of at most nine digits in Polish words.
#pragma once

#include <QString>

namespace Slownie {

QString Liczba_na_Slowa(const QString &liczbaIn);

} // namespace Slownie
