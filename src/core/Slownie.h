// A whole number of at most thirteen digits in Polish words.
#pragma once

#include <QString>

namespace Slownie {

// Only the digits of liczbaIn count (blanks, commas and signs are dropped); more than
// thirteen digits (leading zeros aside), like zero, give the empty text. The words are
// joined by single blanks, with the group words in the form the group's value asks for
// ("dwa tysiące", "pięć milionów", "trzy miliardy", "bilion").
QString Liczba_na_Slowa(const QString &liczbaIn);

} // namespace Slownie

namespace Slownie {

// An amount of money in words for the invoice: `kwota` as the program shows a sum
// ("1 234,50"; empty when there is nothing to sum; up to 9 999 999 999 999,99) becomes
// the złote in words, " zł ", the grosze in words and " gr"; a negative amount starts with
// "minus". A part without words is "zero": 0,50 is "zero zł pięćdziesiąt gr", nothing at
// all "zero zł zero gr".
QString Kwota_slownie(const QString &kwota);

} // namespace Slownie

namespace Slownie {

// The same in a currency (ISO 4217): "PLN" (or empty) gives Kwota_slownie's text; a
// currency whose Polish words the program knows names its units and hundredths in the form
// each number asks for ("sto euro zero centów", "dwa dolary jeden cent", "pięć funtów
// dwanaście pensów"); another currency gives its code after the whole units and the
// hundredths as a fraction ("sto XYZ 50/100").
QString Kwota_slownie(const QString &kwota, const QString &waluta);
// Whether the words of a currency are known.
bool znaneSlowa(const QString &waluta);

} // namespace Slownie
