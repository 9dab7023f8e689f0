#include "U_Titulo_Pagar_Ocorrencia.h"

#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Titulo_Pagar_Ocorrencia"))
{
    setCaption(QStringLiteral("Observação"));
    B_Cancela->setVisible(false);
    Memo1 = new ui::TMemo(this, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    FormColumn(*this).addWidget(Memo1, 1);
    resize(480, 300);
}

} // namespace zorva
