// The postal-code dictionary: code -> city, loaded once from "BazaKody.csv".
#pragma once

#include <QString>

#include <functional>

class KodyPocztowe
{
public:
    // Reads the file (a missing file is no error); calls pump every 100 stored lines so the
    // window can process pending messages.
    void wczytaj(const QString &sciezka, const std::function<void()> &pump = {});
    // The city of the last entry whose code equals kod exactly; empty when none.
    QString miasto(const QString &kod) const;
    int liczba() const;
};
