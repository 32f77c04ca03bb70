// Start-up: the program's main window from the start of its process to its first painted
// frame, next to a bare QMainWindow shown the same way in a process of the same binary.
// Each start is a process of its own, the two kinds in turn; the data folder is made once,
// before the runs, as a first start would. Under a display (xvfb-run) give
// QT_QPA_PLATFORM=xcb to time the real window system. Prints for each kind the median and
// the range of the time to the first frame and of the whole process (start, first frame,
// quit), and the median of the ratios program / bare window, run by run.
#include "Okna.h"
#include "OknoGl.h"
#include "QtDialogs.h"
#include "QtReportUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

qint64 terazUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Quits the application after the first paint of the watched window and prints the time
// since `poczatekUs` (the moment the parent started this process).
class PierwszaKlatka : public QObject
{
public:
    explicit PierwszaKlatka(qint64 poczatekUs) : m_poczatekUs(poczatekUs) {}

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_jest) {
            m_jest = true;
            std::printf("%.3f\n", double(terazUs() - m_poczatekUs) / 1000.0);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(obj, event);
    }

private:
    qint64 m_poczatekUs;
    bool m_jest = false;
};

struct Pomiar
{
    double klatka = 0; // ms to the first frame
    double calosc = 0; // ms of the whole process
};

bool uruchom(const QStringList &argumenty, Pomiar &pomiar)
{
    QProcess p;
    const qint64 poczatek = terazUs();
    p.start(QCoreApplication::applicationFilePath(), QStringList(argumenty) << QString::number(poczatek));
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::printf("start %s failed: %s\n", qPrintable(argumenty.join(QLatin1Char(' '))),
                    p.readAllStandardError().constData());
        return false;
    }
    pomiar.calosc = double(terazUs() - poczatek) / 1000.0;
    pomiar.klatka = p.readAllStandardOutput().trimmed().toDouble();
    return true;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void wypisz(const char *nazwa, const std::vector<double> &v)
{
    std::printf("  %-34s median %7.1f ms  (%.1f–%.1f)\n", nazwa, mediana(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

} // namespace

// One start of the program on the program folder `folder`: the windows as the program
// makes them, the main window shown maximised, quit after its first frame.
int startOkna(const QString &folder, qint64 poczatekUs)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTranslator qtPolski;
    if (qtPolski.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolski);
    QtDialogs dialogs;
    QtReportUi reportUi;
    PierwszaKlatka klatka(poczatekUs);
    auto okna = std::make_unique<Okna>(folder, dialogs, reportUi);
    okna->AOknoGl->installEventFilter(&klatka);
    okna->pokazOknoGlowne();
    return QApplication::exec();
}

// One bare main window, shown as the program shows its own.
int startGoly(qint64 poczatekUs)
{
    PierwszaKlatka klatka(poczatekUs);
    QMainWindow okno;
    okno.installEventFilter(&klatka);
    if (QScreen *screen = okno.screen())
        okno.setGeometry(screen->availableGeometry());
    okno.showMaximized();
    return QApplication::exec();
}

void startBench(int przebiegi)
{
    QTemporaryDir folder;
    Pomiar p;
    // The first start makes the data folder; not counted.
    if (!uruchom({QStringLiteral("start-okna"), folder.path()}, p) || !uruchom({QStringLiteral("start-goly")}, p))
        return;
    std::vector<double> oknaKlatka, oknaCalosc, golyKlatka, golyCalosc, ilorazKlatka, ilorazCalosc;
    for (int i = 0; i < przebiegi; ++i) {
        Pomiar o, g;
        if (!uruchom({QStringLiteral("start-okna"), folder.path()}, o) || !uruchom({QStringLiteral("start-goly")}, g))
            return;
        oknaKlatka.push_back(o.klatka);
        oknaCalosc.push_back(o.calosc);
        golyKlatka.push_back(g.klatka);
        golyCalosc.push_back(g.calosc);
        ilorazKlatka.push_back(o.klatka / g.klatka);
        ilorazCalosc.push_back(o.calosc / g.calosc);
    }
    std::printf("start-up, %d runs of each (platform %s)\n", przebiegi, qPrintable(QGuiApplication::platformName()));
    wypisz("program, to the first frame", oknaKlatka);
    wypisz("bare QMainWindow, to the first frame", golyKlatka);
    wypisz("program, whole process", oknaCalosc);
    wypisz("bare QMainWindow, whole process", golyCalosc);
    std::printf("  ratio program / bare window: first frame %.2f×, whole process %.2f× (medians of the runs' ratios)\n",
                mediana(ilorazKlatka), mediana(ilorazCalosc));
}
