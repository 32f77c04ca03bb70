// The contractor picker TWyborKontrahenta, caption "Talvena - Wybór Kontrahenta": finds
// contractors by a fragment of the name or the beginning of the tax number and writes the
// chosen one into the invoice editor's seller or buyer fields.
#pragma once

#include "platform/ModuleWindow.h"

class TFaktura;

class TWyborKontrahenta : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWyborKontrahenta(QWidget *parent = nullptr);

    // Peers, given once after all windows exist.
    void polacz(TFaktura *faktura) { m_faktura = faktura; }

    // Shows the picker for one side of the invoice: "Sprzedajacy" fills the seller, any
    // other text the buyer.
    void pokaz(const QString &typ_in);

    QString typ;

private:
    TFaktura *m_faktura = nullptr;
};
