// A database of its own on the test server for each test (see Silniki.h).
#include "Silniki.h"

#include "PgConnection.h"

#include <QCoreApplication>
#include <QUrl>

#include <atomic>

std::string nazwaSilnika(const ::testing::TestParamInfo<Silnik> &info)
{
    return info.param == Silnik::Plik ? "Plik" : "Serwer";
}

QString BazaNaSerwerze::serwer() { return qEnvironmentVariable("TALVENA_PG"); }

BazaNaSerwerze::BazaNaSerwerze()
{
    // Test programs run side by side: the process and a counter make the name unique.
    static std::atomic<int> licznik = 0;
    m_nazwa = QStringLiteral("talvena_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++licznik);
    PgConnection serwer(BazaNaSerwerze::serwer());
    serwer.exec("DROP DATABASE IF EXISTS " + m_nazwa.toUtf8());
    serwer.exec("CREATE DATABASE " + m_nazwa.toUtf8());
    QUrl url(BazaNaSerwerze::serwer());
    url.setPath(QLatin1Char('/') + m_nazwa);
    m_adres = url.toString();
}

BazaNaSerwerze::~BazaNaSerwerze()
{
    PgConnection serwer(BazaNaSerwerze::serwer());
    serwer.execQuietly("DROP DATABASE IF EXISTS " + m_nazwa.toUtf8() + " WITH (FORCE)");
}
