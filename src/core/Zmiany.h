// The one change-notification service of the program: whoever changes data says so here,
// and whatever shows that data refreshes itself. Windows never call each other's refresh;
// the composition root makes one service and hands it to every window that changes or
// shows data.
#pragma once

#include <QObject>
#include <QString>

class Zmiany : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // An invoice was saved, deleted or posted; its key (0: several or unknown).
    void fakturyZmienione(qint64 id);
    // Goods or services were added, changed or deleted; nazwa: the one saved, if one.
    void towaryZmienione(const QString &nazwa);
    // Stock levels changed.
    void stanyZmienione();
    // Contractors were added, changed or deleted; nazwa: the one saved, if one.
    void kontrahenciZmienieni(const QString &nazwa);
    // The VAT rates or units of measure the settings list changed.
    void listyZmienione();
    // The company's data (its counter of invoice numbers among them) changed.
    void firmaZmieniona();
    // The current employee changed.
    void pracownikZmieniony();
    // The book changed.
    void ksiegaZmieniona();
};
