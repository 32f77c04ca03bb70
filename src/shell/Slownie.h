// A whole number of at most nine digits in Polish words.
#pragma once

#include <QString>

namespace Slownie {

// Only the digits of liczbaIn count (blanks, commas and signs are dropped); ten or more
// digits, like zero, give the empty text. The words are joined by single blanks, with the
// group words in the form the group's value asks for ("dwa tysiące", "pięć milionów").
QString Liczba_na_Slowa(const QString &liczbaIn);

} // namespace Slownie
