// Postal-code dictionary (see KodyPocztowe.h).
#include "KodyPocztowe.h"

void KodyPocztowe::wczytaj(const QString &, const std::function<void()> &) {}
// Every code gives the empty string, which callers read as no city found.
QString KodyPocztowe::miasto(const QString &) const { return QString(); }
int KodyPocztowe::liczba() const { return 0; }
