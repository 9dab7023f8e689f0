#include "U_Instrucao_Titulo_Detalhe.h"

#include "U_Instrucao_Titulo.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Field.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>

namespace zorva {

namespace {

void erro(const QString& texto, QWidget* foco)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    if (foco->isEnabled())
        foco->setFocus();
    throw ui::Abort();
}

} // namespace

TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(TF_Instrucao_Titulo& tela)
    : TFilter(&tela, QStringLiteral("F_Instrucao_Titulo_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Instrução"));
    auto* corpo = new QWidget(this);
    auto* f = new QFormLayout(corpo);
    DBDateEdit1 = new ui::TDBDateEdit(corpo, QStringLiteral("DBDateEdit1"));
    DBEdit1 = new ui::TDBEdit(corpo, QStringLiteral("DBEdit1"));
    DBMemo1 = new ui::TDBMemo(corpo, QStringLiteral("DBMemo1"));
    for (auto* c : std::initializer_list<ui::DataAware*>{DBDateEdit1, DBEdit1, DBMemo1})
        c->setDataSource(tela.DS_Instrucao);
    DBDateEdit1->setDataField(QStringLiteral("DATA"));
    DBEdit1->setDataField(QStringLiteral("COMPLEMENTO"));
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    f->addRow(QStringLiteral("Data"), DBDateEdit1);
    f->addRow(QStringLiteral("Complemento"), DBEdit1);
    f->addRow(QStringLiteral("Observação"), DBMemo1);
    FormColumn(*this).addWidget(corpo, 1);
    resize(460, 300);

    OnShow = ui::handler(this, &TF_Instrucao_Titulo_Detalhe::FormShow);
    B_OK->OnClick = ui::handler(this, &TF_Instrucao_Titulo_Detalhe::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_Instrucao_Titulo_Detalhe::B_CancelaClick);
    OnKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Insert)
            ui::guarded([&] { B_OKClick(B_OK); });
        else if (k == Qt::Key_Escape)
            ui::guarded([&] { B_CancelaClick(B_Cancela); });
    };
}

void TF_Instrucao_Titulo_Detalhe::FormShow(QObject*)
{
    DBDateEdit1->Field()->SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    DBDateEdit1->setEnabled(false);
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick(QObject*)
{
    DBEdit1->Link().UpdateRecord();
    DBMemo1->Link().UpdateRecord();
    const QString complemento = DBEdit1->Text();
    if (tipo_complemento == QLatin1String("D")) {
        QDate data;
        if (!text::TryStrToDate(complemento, data))
            erro(QStringLiteral("Data inválida. Por favor, verifique!"), DBEdit1);
    } else if (tipo_complemento == QLatin1String("N")) {
        // A text that is no number is a conversion error: the shared error dialog tells it.
        if (text::StrToFloat(complemento) < 0)
            erro(QStringLiteral("Não são permitidos valores negativos!"), DBEdit1);
    }
    if (varios)
        DBEdit1->Field()->SetValue(complemento);
    setModalResult(ui::mrOk);
}

void TF_Instrucao_Titulo_Detalhe::B_CancelaClick(QObject*)
{
    setModalResult(ui::mrCancel);
}

} // namespace zorva
