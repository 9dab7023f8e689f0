#include "ChequeBanco.h"

#include "cte/DialogosCte.h"
#include "platform/ui/Guard.h"

#include <QVBoxLayout>

namespace zorva {

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(QWidget* owner, const QString& name, const QString& caption,
                                                 const QString& linha, const QString& coluna)
    : TF_Single_Form(owner, name), linha_(linha), coluna_(coluna)
{
    setCaption(caption);
    corpo_ = new QWidget(this);
    FormColumn(*this).addWidget(corpo_, 1);
    FichaCampos ficha(*corpo_);
    edtLinha = new ui::TDBEdit(corpo_, QStringLiteral("edtLinha"));
    edtColuna = new ui::TDBEdit(corpo_, QStringLiteral("edtColuna"));
    ficha.linha(QStringLiteral("Linha"), {edtLinha});
    ficha.linha(QStringLiteral("Coluna"), {edtColuna});
    OnShow = ui::handler(this, &TF_Detalhe_Banco_Cheque::FormShow);
    if (B_Sair)
        B_Sair->OnClick = ui::handler(this, &TF_Detalhe_Banco_Cheque::B_SairClick);
    resize(320, 180);
}

void TF_Detalhe_Banco_Cheque::Liga(db::DataSource* banco)
{
    edtLinha->setDataSource(banco);
    edtLinha->setDataField(linha_);
    edtColuna->setDataSource(banco);
    edtColuna->setDataField(coluna_);
}

void TF_Detalhe_Banco_Cheque::FormShow(QObject*)
{
    if (ui::CanFocus(edtLinha))
        edtLinha->setFocus();
}

void TF_Detalhe_Banco_Cheque::B_SairClick(QObject*)
{
    for (auto* edit : corpo_->findChildren<ui::TDBEdit*>())
        if (edit->Link().IsModified())
            edit->Link().UpdateRecord();
    Close();
}

TF_Detalhe_Banco_Cheque_Valores::TF_Detalhe_Banco_Cheque_Valores(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Valores"), QStringLiteral("Detalhes do Valor..."),
                              QStringLiteral("LINHA_VALOR"), QStringLiteral("COLUNA_VALOR"))
{
}

TF_Detalhe_Banco_Cheque_Extenso::TF_Detalhe_Banco_Cheque_Extenso(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Extenso"),
                              QStringLiteral("Detalhes do Extenso 1..."), QStringLiteral("LINHA_EXTENSO1"),
                              QStringLiteral("COLUNA_EXTENSO1"))
{
}

TF_Detalhe_Banco_Cheque_Extenso2::TF_Detalhe_Banco_Cheque_Extenso2(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Extenso2"),
                              QStringLiteral("Detalhes do Extenso 2..."), QStringLiteral("LINHA_EXTENSO2"),
                              QStringLiteral("COLUNA_EXTENSO2"))
{
}

TF_Detalhe_Banco_Cheque_Nominal::TF_Detalhe_Banco_Cheque_Nominal(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Nominal"),
                              QStringLiteral("Detalhes do Nominal..."), QStringLiteral("LINHA_NOMINAL"),
                              QStringLiteral("COLUNA_NOMINAL"))
{
}

TF_Detalhe_Banco_Cheque_Data::TF_Detalhe_Banco_Cheque_Data(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Data"),
                              QStringLiteral("Detalhes da Cidade e Data..."), QStringLiteral("LINHA_DATA"),
                              QStringLiteral("COLUNA_DATA"))
{
}

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Ano"), QStringLiteral("Detalhes do Ano..."),
                              QStringLiteral("LINHA_ANO"), QStringLiteral("COLUNA_ANO"))
{
    Q_Casas = new db::MemDataset(this);
    Q_Casas->AddField(QStringLiteral("CODIGO"), db::FieldType::Integer);
    Q_Casas->AddField(QStringLiteral("DESCRICAO"), db::FieldType::String, 20);
    Q_Casas->CreateDataSet();
    for (const auto& [codigo, descricao] : {std::pair{4, "4 - AAAA"}, std::pair{2, "2 - AA"}}) {
        Q_Casas->Append();
        Q_Casas->FieldByName(QStringLiteral("CODIGO")).SetValue(codigo);
        Q_Casas->FieldByName(QStringLiteral("DESCRICAO")).SetValue(QString::fromLatin1(descricao));
        Q_Casas->Post();
    }
    DS_Casas = new db::DataSource(this);
    DS_Casas->SetDataSet(Q_Casas);
    cbQuantidadeCasas = new ui::TDBLookupComboBox(corpo_, QStringLiteral("cbQuantidadeCasas"));
    cbQuantidadeCasas->setListSource(DS_Casas);
    cbQuantidadeCasas->setKeyField(QStringLiteral("CODIGO"));
    cbQuantidadeCasas->setListField(QStringLiteral("DESCRICAO"));
    FichaCampos(*corpo_).linha(QStringLiteral("Qtd. Caracteres"), {cbQuantidadeCasas});
}

void TF_Detalhe_Banco_Cheque_Ano::Liga(db::DataSource* banco)
{
    TF_Detalhe_Banco_Cheque::Liga(banco);
    cbQuantidadeCasas->setDataSource(banco);
    cbQuantidadeCasas->setDataField(QStringLiteral("ANO_QUANTIDADE_CASAS"));
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(QWidget* owner)
    : TF_Detalhe_Banco_Cheque(owner, QStringLiteral("F_Detalhe_Banco_Cheque_Vencimento"),
                              QStringLiteral("Detalhes Vencimento"), QStringLiteral("LINHA_VENCIMENTO"),
                              QStringLiteral("COLUNA_VENCIMENTO"))
{
    edtDescricao = new ui::TDBEdit(corpo_, QStringLiteral("edtDescricao"));
    FichaCampos(*corpo_).linha(QStringLiteral("Descrição"), {edtDescricao});
}

void TF_Detalhe_Banco_Cheque_Vencimento::Liga(db::DataSource* banco)
{
    TF_Detalhe_Banco_Cheque::Liga(banco);
    edtDescricao->setDataSource(banco);
    edtDescricao->setDataField(QStringLiteral("DESCRICAO_VENCIMENTO"));
}

} // namespace zorva
