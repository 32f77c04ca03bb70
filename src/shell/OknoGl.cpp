// The main window (see OknoGl.h).
#include "OknoGl.h"

#include "app/Okna.h"
#include "admin/ExportDanychfrm.h"
#include "admin/Oprogramiefrm.h"
#include "admin/Ustawieniafrm.h"
#include "contractors/Kontrahencifrm.h"
#include "datastore/Errors.h"
#include "datastore/Formats.h"
#include "goods/Magazynfrm.h"
#include "goods/Towaryfrm.h"
#include "invoices/Listafakturfrm.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/MonthCalendar.h"
#include "platform/DataGrid.h"
#include "reports/Raport.h"
#include "shell/FolderDanych.h"
#include "taxrecords/Ewidencjefrm.h"
#include "taxrecords/PodatkowaKsiegafrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The wallpaper fills the client area: stretched (cropped to keep its proportions) when
// the picture is smaller than the window was at creation, otherwise centred as it is.
class Tapeta : public QWidget
{
public:
    Tapeta(TAOknoGl *okno, QWidget *parent) : QWidget(parent), m_okno(okno) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 241, 247));
        const QPixmap &pic = m_okno->tapeta();
        if (pic.isNull())
            return;
        if (m_okno->tapetaRozciagnieta()) {
            const QSize scaled = pic.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(QPoint((width() - scaled.width()) / 2,
                                      (height() - scaled.height()) / 2), scaled);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(target, pic);
        } else {
            p.drawPixmap((width() - pic.width()) / 2, (height() - pic.height()) / 2, pic);
        }
    }

private:
    TAOknoGl *m_okno;
};

// The client area lays its children out itself: wallpaper everywhere, calendar anchored
// bottom-left, quick operations anchored top-right.
class Pulpit : public QWidget
{
public:
    using QWidget::QWidget;
    QWidget *tapeta = nullptr;
    QWidget *kalendarz = nullptr;
    QWidget *szybkie = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int margin = 12;
        if (tapeta)
            tapeta->setGeometry(rect());
        if (kalendarz) {
            const QSize s = kalendarz->sizeHint();
            kalendarz->setGeometry(margin, height() - s.height() - margin, s.width(), s.height());
        }
        if (szybkie) {
            const QSize s = szybkie->sizeHint();
            szybkie->setGeometry(width() - s.width() - margin, margin, s.width(), s.height());
        }
    }
};

QIcon ikona(const QString &znak, const QColor &kolor)
{
    QPixmap pix(44, 44);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kolor);
    p.drawRoundedRect(QRectF(2, 2, 40, 40), 8, 8);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(znak.size() > 3 ? 11 : (znak.size() > 2 ? 13 : 16));
    p.setFont(f);
    p.drawText(QRectF(2, 2, 40, 40), Qt::AlignCenter, znak);
    return QIcon(pix);
}

} // namespace

TAOknoGl::TAOknoGl(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("AOknoGl"));
    setWindowTitle(QStringLiteral("Talvena"));
    resize(1024, 700);

    auto *pulpit = new Pulpit(this);
    auto *tapeta = new Tapeta(this, pulpit);
    Image1 = tapeta;
    Image1->setObjectName(QStringLiteral("Image1"));
    pulpit->tapeta = tapeta;

    MonthCalendar1 = new MonthCalendar(pulpit);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    pulpit->kalendarz = MonthCalendar1;

    utworzPrzyciski(pulpit);
    pulpit->szybkie = GroupBox1;
    setCentralWidget(pulpit);

    utworzMenu();

    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_panels[0]->setFixedWidth(40);
    m_panels[1]->setMinimumWidth(200);
    statusBar()->addWidget(m_panels[0]);
    statusBar()->addWidget(m_panels[1]);
    statusBar()->addWidget(m_panels[2], 1);
    statusBar()->setSizeGripEnabled(true);

    frxReport1 = new Raport(&ADOConnection1, false, this);

    AutoRun = new QTimer(this);
    AutoRun->setObjectName(QStringLiteral("AutoRun"));
    AutoRun->setSingleShot(true);
    AutoRun->setInterval(200);
    connect(AutoRun, &QTimer::timeout, this, guarded([this] { AutoRunTimer(); }));

    FormCreate();
}

TAOknoGl::~TAOknoGl() = default;

void TAOknoGl::utworzMenu()
{
    QMenu *plik = menuBar()->addMenu(QStringLiteral("&Plik"));
    Zamknij1 = plik->addAction(QStringLiteral("Zamknij"));
    connect(Zamknij1, &QAction::triggered, this, [this] { close(); });

    auto toggle = [this](QMenu *menu, const QString &caption, std::function<QWidget *()> okno) {
        QAction *a = menu->addAction(caption);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, guarded([this, a, okno](bool) { Przelacz(okno(), a); }));
        return a;
    };
    QMenu *program = menuBar()->addMenu(QStringLiteral("&Talvena"));
    Ustawieniaprogramu1 = toggle(program, QStringLiteral("Ustawienia programu"),
                                 [] { return static_cast<QWidget *>(Ustawienia); });
    program->addSeparator();
    BazaKontrahentow1 = toggle(program, QStringLiteral("Baza Kontrahentów"),
                               [] { return static_cast<QWidget *>(Kontrahenci); });
    BazaTowarowiUslug1 = toggle(program, QStringLiteral("Baza Towarów i Usług"),
                                [] { return static_cast<QWidget *>(Towary); });
    Magazyn1 = toggle(program, QStringLiteral("Magazyn"), [] { return static_cast<QWidget *>(Magazyn); });
    program->addSeparator();
    BazaFaktur1 = toggle(program, QStringLiteral("Baza Faktur"),
                         [] { return static_cast<QWidget *>(ListaFaktur); });

    QMenu *ewidencje = menuBar()->addMenu(QStringLiteral("&Ewidencje i Raporty"));
    EwidencjeVAT1 = toggle(ewidencje, QStringLiteral("Ewidencje VAT"),
                           [] { return static_cast<QWidget *>(Ewidencje); });
    PodatkowaKsiega1 = toggle(ewidencje, QStringLiteral("Podatkowa Księga Przychodów i Rozchodów"),
                              [] { return static_cast<QWidget *>(PodatkowaKsiega); });

    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    QMenu *admin = narzedzia->addMenu(QStringLiteral("Administracyjne"));
    EksportdanychzTalvena1 = admin->addAction(QStringLiteral("Eksport danych z Talvena"));
    connect(EksportdanychzTalvena1, &QAction::triggered, this, guarded([](bool) {
        ExportDanych->show();
        ExportDanych->raise();
        ExportDanych->activateWindow();
    }));

    QMenu *pomoc = menuBar()->addMenu(QStringLiteral("P&omoc"));
    Oprogramie1 = toggle(pomoc, QStringLiteral("O programie..."),
                         [] { return static_cast<QWidget *>(Oprogramie); });
}

void TAOknoGl::utworzPrzyciski(QWidget *parent)
{
    GroupBox1 = new QGroupBox(QStringLiteral("Szybkie operacje: "), parent);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout;
    grid->setSpacing(6);

    struct Opis
    {
        int row, column;
        QString hint, znak;
        QColor kolor;
    };
    const Opis opisy[9] = {
        {0, 0, QStringLiteral("otwórz bazę faktur"), QStringLiteral("FV"), QColor(41, 98, 160)},
        {1, 0, QStringLiteral("dodaj fakturę sprzedaży"), QStringLiteral("FS+"), QColor(46, 125, 50)},
        {1, 1, QStringLiteral("dodaj fakturę zakupu"), QStringLiteral("FZ+"), QColor(173, 92, 20)},
        {2, 0, QStringLiteral("dodaj towar"), QStringLiteral("T+"), QColor(94, 53, 177)},
        {2, 1, QStringLiteral("dodaj Kontrahenta"), QStringLiteral("K+"), QColor(0, 121, 140)},
        {3, 0, QStringLiteral("otwórz ustawienia"), QStringLiteral("UST"), QColor(84, 96, 110)},
        {3, 1, QStringLiteral("otwórz magazyn"), QStringLiteral("MAG"), QColor(121, 85, 72)},
        {4, 0, QStringLiteral("drukuj ewidencje VAT"), QStringLiteral("VAT"), QColor(183, 28, 28)},
        {4, 1, QStringLiteral("Podatkowa Księga"), QStringLiteral("KPiR"), QColor(55, 71, 79)},
    };
    for (int i = 0; i < 9; ++i) {
        auto *b = new QToolButton(GroupBox1);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setAutoRaise(true);
        b->setIcon(ikona(opisy[i].znak, opisy[i].kolor));
        b->setIconSize(QSize(44, 44));
        b->setToolTip(opisy[i].hint);
        b->setFixedSize(56, 56);
        b->installEventFilter(this);
        grid->addWidget(b, opisy[i].row, opisy[i].column, Qt::AlignCenter);
        SpeedButton[i] = b;
    }
    auto clicked = [this](int i, auto handler) {
        connect(SpeedButton[i], &QToolButton::clicked, this, guarded([handler](bool) { handler(); }));
    };
    clicked(0, [this] { Przelacz(ListaFaktur, BazaFaktur1); });
    clicked(1, [this] { dodajFaktureSprzedazy(); });
    clicked(2, [this] { dodajFaktureZakupu(); });
    clicked(3, [this] { dodajTowar(); });
    clicked(4, [this] { dodajKontrahenta(); });
    clicked(5, [this] { Przelacz(Ustawienia, Ustawieniaprogramu1); });
    clicked(6, [this] { Przelacz(Magazyn, Magazyn1); });
    clicked(7, [this] { Przelacz(Ewidencje, EwidencjeVAT1); });
    clicked(8, [this] { Przelacz(PodatkowaKsiega, PodatkowaKsiega1); });

    Label1 = new QLabel(QStringLiteral("tu jest opis funckji"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFixedHeight(Label1->fontMetrics().height() * 2 + 4);
    auto *box = new QVBoxLayout(GroupBox1);
    box->addLayout(grid);
    box->addWidget(Label1);
    GroupBox1->setMinimumWidth(150);
}

void TAOknoGl::FormCreate()
{
    // Each step that can fail is guarded on its own, so a missing picture or database
    // does not leave the window half made: the steps after it still run.
    sciezka_dane = QDir(m_programFolder).absolutePath() + QStringLiteral("/Dane/");
    bool polaczono = Guard::run([this] {
        ADOConnection1.close();
        przygotujFolderDanych(sciezka_dane);
        const QString baza = sciezka_dane + QStringLiteral("BazaTLQZ.mdb");
        ADOConnection1.open(baza);
        // Reading still works from a read-only folder or file; say so before work is lost.
        if (!QFileInfo(sciezka_dane).isWritable() || !QFileInfo(baza).isWritable())
            Dialogs::error(QStringLiteral("Baza danych \"%1\" jest tylko do odczytu: zmian nie "
                                          "będzie można zapisać.").arg(baza));
    });
    sciezka_tabela_faktur = sciezka_dane + QStringLiteral("tabela_faktur.dat");
    wczytajTapete();
    if (polaczono) {
        Guard::run([this] {
            ADOQuery1.close();
            ADOQuery1.clear();
            ADOQuery1.add(QStringLiteral("SELECT * FROM Pracownicy"));
            ADOQuery1.open();
            pracownik = ADOQuery1.field(QStringLiteral("Nazwisko")).asString() + QStringLiteral(" ")
                        + ADOQuery1.field(QStringLiteral("Imie")).asString();
            ADOQuery1.close();
            setStatusPanel(2, QStringLiteral("Pracownik: ") + pracownik);
        });
    }
    MonthCalendar1->setRange(QDate::currentDate(), QDate::currentDate());
    Label1->clear();
    czyszczenie_ustawien = false;
}

void TAOknoGl::wczytajTapete()
{
    // A missing or unreadable picture leaves a plain background.
    QPixmap pic;
    const QString path = sciezka_dane + QStringLiteral("tapeta.jpg");
    if (QFile::exists(path))
        pic.load(path);
    m_wallpaper = pic;
    m_stretch = !pic.isNull() && (pic.width() < width() || pic.height() < height());
    Image1->update();
}

void TAOknoGl::setStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 3)
        m_panels[panel - 1]->setText(text);
}

QString TAOknoGl::statusPanel(int panel) const
{
    return (panel >= 1 && panel <= 3) ? m_panels[panel - 1]->text() : QString();
}

void TAOknoGl::AutoRunTimer()
{
    AutoRun->stop();
    // Each step on its own: a bad configuration value does not stop the postal codes.
    Guard::run([this] { Wczytaj_listy_pomocnicze(); });
    Guard::run([this] { Wczytaj_konfiguracje(); });
    Guard::run([this] { Wczytaj_kody(); });
}

void TAOknoGl::Przelacz(QWidget *okno, QAction *pozycja)
{
    if (!okno)
        return;
    if (okno->isVisible()) {
        okno->hide();
        if (pozycja)
            pozycja->setChecked(false);
    } else {
        okno->show();
        okno->raise();
        okno->activateWindow();
        if (pozycja)
            pozycja->setChecked(true);
    }
}

void TAOknoGl::dodajFaktureSprzedazy()
{
    if (!ListaFaktur->isVisible())
        Przelacz(ListaFaktur, BazaFaktur1);
    ListaFaktur->BitBtn1Click();
}

void TAOknoGl::dodajFaktureZakupu()
{
    if (!ListaFaktur->isVisible())
        Przelacz(ListaFaktur, BazaFaktur1);
    ListaFaktur->BitBtn2Click();
}

void TAOknoGl::dodajTowar()
{
    if (!Towary->isVisible())
        Przelacz(Towary, BazaTowarowiUslug1);
    Towary->dodajnowyTowar1Click();
}

void TAOknoGl::dodajKontrahenta()
{
    if (!Kontrahenci->isVisible())
        Przelacz(Kontrahenci, BazaKontrahentow1);
    Kontrahenci->dodajnowegoKontrahenta1Click();
}

bool TAOknoGl::eventFilter(QObject *watched, QEvent *event)
{
    for (QToolButton *b : SpeedButton) {
        if (watched != b)
            continue;
        if (event->type() == QEvent::Enter)
            Label1->setText(b->toolTip());
        else if (event->type() == QEvent::Leave)
            Label1->clear();
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TAOknoGl::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (Image1)
        Image1->update();
}

void TAOknoGl::FormClose()
{
    if (!czyszczenie_ustawien && ListaFaktur)
        ListaFaktur->DBGrid1->saveLayout(sciezka_tabela_faktur);
}

void TAOknoGl::closeEvent(QCloseEvent *event)
{
    Guard::run([this] { FormClose(); });
    event->accept();
    QCoreApplication::quit();
}

// Configuration file: key=value lines, CR LF, 8-bit text.

void TAOknoGl::Zapisz_Konfiguracje(const QString &pole, const QString &wartosc)
{
    const QString path = sciezkaKonfiguracji();
    QStringList lines;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(path, in.errorString()));
        QString text = QString::fromLatin1(in.readAll());
        in.close();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
    }
    const QString entry = pole + QLatin1Char('=') + wartosc;
    bool replaced = false;
    for (QString &line : lines) {
        if (line.contains(pole)) {
            line = entry;
            replaced = true;
        }
    }
    if (!replaced)
        lines << entry;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(path, out.errorString()));
    QByteArray bytes;
    for (const QString &line : std::as_const(lines))
        bytes += line.toLatin1() + "\r\n";
    if (out.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(path, out.errorString()));
}

void TAOknoGl::Wczytaj_konfiguracje()
{
    QFile in(sciezkaKonfiguracji());
    if (!in.exists())
        return;
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można odczytać pliku \"%1\": %2")
                        .arg(in.fileName(), in.errorString()));
    QString text = QString::fromLatin1(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString width, height;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (line.contains(QLatin1String("[lista_faktur_width]")))
            width = value;
        if (line.contains(QLatin1String("[lista_faktur_height]")))
            height = value;
    }
    ListaFaktur->resize(ListaFaktur->width(), Formats::toInteger(height));
    ListaFaktur->resize(Formats::toInteger(width), ListaFaktur->height());
}
