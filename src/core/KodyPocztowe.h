// The postal-code dictionary: code -> city, loaded once from "BazaKody.csv".
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class KodyPocztowe
{
public:
    // The dictionary holds at most this many entries; further lines of the file are ignored.
    static constexpr int kPojemnosc = 22000;
    // Longer codes and cities are cut to these lengths.
    static constexpr int kDlugoscKodu = 6;
    static constexpr int kDlugoscMiasta = 150;

    // Reads the file in Windows-1250 (a missing file is no error and leaves the dictionary
    // empty). The first line is a header; every further line is code ";" city, each trimmed.
    // Calls pump every 100 stored lines so the window can process pending messages; lookups
    // made meanwhile see the entries stored so far. A new load replaces the old entries.
    void wczytaj(const QString &sciezka, const std::function<void()> &pump = {});
    // The city of the last entry whose code equals kod exactly; empty when none.
    QString miasto(const QString &kod) const;
    // Entries stored (lines after the header, blank ones included).
    int liczba() const { return m_liczba; }

    // Splits one line of the file into code and city.
    static void rozbij(const QString &linia, QString &kod, QString &miasto);

private:
    QHash<QString, QString> m_miasta; // code -> city of its last line
    int m_liczba = 0;
};
