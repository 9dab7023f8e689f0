// The driver group (the CT-e's driver replaced by an employee, checked against the licence and
// the driver's insurance) and the insurance group (one insurance row of the CT-e changed).
#include "Apoio.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "cce/U_CartaCorrecaoEletronicaCTe.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QStringList kResponsaveis = {QStringLiteral("Remetente"), QStringLiteral("Expedidor"), QStringLiteral("Recebedor"),
                                   QStringLiteral("Destinatário"), QStringLiteral("Emitente do CT-e"),
                                   QStringLiteral("Tomador de Serviço")};

double parametroCarta(const char* coluna)
{
    db::Field* campo = F_CartaCorrecaoEletronicaCTe->Q_Parametros->FindField(QString::fromLatin1(coluna));
    return campo ? campo->AsFloat() : 0;
}

} // namespace

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaMotoristaSeguro()
{
    QHBoxLayout* l = cce_item::lados(pnlCampoComposto);
    pnlMotoristaAtual = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlMotoristaAtual"), rotulos_,
                                              {{QStringLiteral("lblMotoristaAtualCPF"), QStringLiteral("CPF")},
                                               {QStringLiteral("lblMotoristaAtualNome"), QStringLiteral("Nome")}});
    pnlMotoristaNovo = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlMotoristaNovo"), rotulos_,
                                             {{QStringLiteral("lblMotoristaNovoCPF"), QStringLiteral("CPF")},
                                              {QStringLiteral("lblMotoristaNovoNome"), QStringLiteral("Nome")}});

    QHBoxLayout* s = cce_item::lados(pnlCampoComposto);
    pnlSeguroAtual = cce_item::painelDados(pnlCampoComposto, s, QStringLiteral("pnlSeguroAtual"), rotulos_,
                                           {{QStringLiteral("lblSeguroAtualApolice"), QStringLiteral("Apólice")},
                                            {QStringLiteral("lblSeguroAtualResponsavel"), QStringLiteral("Responsável")},
                                            {QStringLiteral("lblSeguroAtualSeguradora"), QStringLiteral("Seguradora")},
                                            {QStringLiteral("lblSeguroAtualValorCarga"), QStringLiteral("Valor Carga")}});
    pnlSeguroNovo = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlSeguroNovo"));
    auto* g = new QGridLayout(pnlSeguroNovo);
    cbNovoSeguroResponsavel = new ui::TComboBox(pnlSeguroNovo, QStringLiteral("cbNovoSeguroResponsavel"));
    edtNovoSeguroSeguradora = new TNumEdit(pnlSeguroNovo, QStringLiteral("edtNovoSeguroSeguradora"));
    edtNovoSeguroSeguradora->setDecimals(0);
    edtNovoSeguroSeguradora->setShowSeparator(false);
    btnNovoSeguro = new ui::TSpeedButton(pnlSeguroNovo, QStringLiteral("btnNovoSeguro"), QStringLiteral("..."));
    lblNovoSeguroSeguradora = new ui::TLabel(pnlSeguroNovo, QStringLiteral("lblNovoSeguroSeguradora"));
    edtNovoSeguroApolice = new ui::TEdit(pnlSeguroNovo, QStringLiteral("edtNovoSeguroApolice"));
    edtNovoSeguroApolice->setMaxLength(20);
    edtNovoSeguroValorCarga = new ui::TcxCalcEdit(pnlSeguroNovo, QStringLiteral("edtNovoSeguroValorCarga"));
    g->addWidget(new ui::TLabel(pnlSeguroNovo, {}, QStringLiteral("Responsável")), 0, 0);
    g->addWidget(cbNovoSeguroResponsavel, 0, 1, 1, 3);
    g->addWidget(new ui::TLabel(pnlSeguroNovo, {}, QStringLiteral("Seguradora")), 1, 0);
    g->addWidget(edtNovoSeguroSeguradora, 1, 1);
    g->addWidget(btnNovoSeguro, 1, 2);
    g->addWidget(lblNovoSeguroSeguradora, 1, 3);
    g->addWidget(new ui::TLabel(pnlSeguroNovo, {}, QStringLiteral("Apólice")), 2, 0);
    g->addWidget(edtNovoSeguroApolice, 2, 1, 1, 3);
    g->addWidget(new ui::TLabel(pnlSeguroNovo, {}, QStringLiteral("Valor Carga")), 3, 0);
    g->addWidget(edtNovoSeguroValorCarga, 3, 1, 1, 3);
    s->addWidget(pnlSeguroNovo);
    edtNovoSeguroSeguradora->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoSeguroSeguradoraExit);
    btnNovoSeguro->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnNovoSeguroClick);
    cce_item::ligaF3(edtNovoSeguroSeguradora, btnNovoSeguro);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparMotoristaAtual()
{
    rMotoristaAtual = {};
    rotulo(QStringLiteral("lblMotoristaAtualCPF"))->setCaption({});
    rotulo(QStringLiteral("lblMotoristaAtualNome"))->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparMotoristaNovo()
{
    rNovoMotorista = {};
    rotulo(QStringLiteral("lblMotoristaNovoCPF"))->setCaption({});
    rotulo(QStringLiteral("lblMotoristaNovoNome"))->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::atualMotorista(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(
        QStringLiteral("SELECT M.ID_CTE_MOTORISTA, M.CPF, M.NOME,\n"
                       "       (SELECT COUNT(*) FROM ZORVA_FIS.CTE_MOTORISTA X\n"
                       "         WHERE X.ID_CTE = M.ID_CTE AND X.ID_CTE_MOTORISTA <= M.ID_CTE_MOTORISTA) ITEM\n"
                       "  FROM ZORVA_FIS.CTE_MOTORISTA M WHERE M.ID_CTE = :id AND M.CODIGO_MOTORISTA = :codigo"),
        {{QStringLiteral("id"), qint64(vIdCTe)}, {QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparMotoristaAtual();
        limparMotoristaNovo();
        aviso(QStringLiteral("ATENÇÃO: Motorista não cadastrado!"), ui::mtInformation);
    }
    rMotoristaAtual = {l.value(QStringLiteral("ID_CTE_MOTORISTA")).toDouble(), codigo, l.value(QStringLiteral("CPF")).toString(),
                       l.value(QStringLiteral("NOME")).toString(), l.value(QStringLiteral("ITEM")).toInt()};
    rotulo(QStringLiteral("lblMotoristaAtualCPF"))->setCaption(rMotoristaAtual.cpf);
    rotulo(QStringLiteral("lblMotoristaAtualNome"))->setCaption(rMotoristaAtual.nome);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::novoMotorista(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(
        QStringLiteral("SELECT NVL(E.CPF_CNPJ, F.CPF) CPF, NVL(E.NOME, F.NOME) NOME, F.SITUACAO_BLOQUEIO\n"
                       "  FROM ZORVA_RH.FUNCIONARIO F LEFT JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                       " WHERE F.CODIGO_FUNCIONARIO = :codigo"),
        {{QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparMotoristaNovo();
        aviso(QStringLiteral("ATENÇÃO: Motorista não cadastrado!"), ui::mtInformation);
    }
    const auto recusa = [this](const QString& texto) {
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        FocaControle(*this, edtNovoValor);
        limparMotoristaNovo();
    };
    if (l.value(QStringLiteral("SITUACAO_BLOQUEIO")).toString() == QLatin1String("B")) {
        recusa(QStringLiteral("Motorista Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"));
        return;
    }
    Q_validamotorista->Close();
    Q_validamotorista->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetValue(qint64(codigo));
    Q_validamotorista->ParamByName(QStringLiteral("ID_CTE")).SetValue(qint64(vIdCTe));
    Q_validamotorista->Open();
    if (Q_validamotorista->IsEmpty() || Q_validamotorista->FieldByName(QStringLiteral("DATA_CHN_VALIDA")).AsInteger() == 0) {
        recusa(QStringLiteral("A validade da CNH está expirada ou não foi preenchida! Por favor, verifique o cadastro do motorista!"));
        return;
    }
    rNovoMotorista = {rMotoristaAtual.idCTeMotorista, codigo, l.value(QStringLiteral("CPF")).toString(),
                      l.value(QStringLiteral("NOME")).toString(), rMotoristaAtual.numeroItemAlterado};
    rotulo(QStringLiteral("lblMotoristaNovoCPF"))->setCaption(rNovoMotorista.cpf);
    rotulo(QStringLiteral("lblMotoristaNovoNome"))->setCaption(rNovoMotorista.nome);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensMotorista()
{
    if (edtValorAtual->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO!. É necessário informar o Código do Motorista Atual. Por favor verifique."), ui::mtWarning);
    if (edtNovoValor->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO!. É necessário informar o Código do Motorista Veículo. Por favor verifique."), ui::mtWarning);
    const auto erro = [this](const QString& texto) {
        ui::MessageDlg(texto, ui::mtError, ui::mbOK);
        FocaControle(*this, edtNovoValor);
        throw ui::Abort();
    };
    Q_validamotorista->Close();
    Q_validamotorista->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetValue(qint64(edtNovoValor->Value()));
    Q_validamotorista->ParamByName(QStringLiteral("ID_CTE")).SetValue(qint64(vIdCTe));
    Q_validamotorista->Open();
    const auto campo = [this](const char* nome) -> db::Field& { return Q_validamotorista->FieldByName(QString::fromLatin1(nome)); };
    if (Q_validamotorista->IsEmpty() || campo("DATA_CHN_VALIDA").AsInteger() == 0)
        erro(QStringLiteral("A validade da CNH está expirada ou não foi preenchida! Por favor, verifique o cadastro do motorista!"));
    if (parametroCarta("VALIDA_SEGURO_MOTORISTA") == 1) {
        const QString seguradora = campo("NOME_SEGURADORA").AsString();
        if (campo("ID_SEGURADORA").IsNull())
            erro(QStringLiteral("A Seguradora do Motorista não foi preenchida! Por favor, verifique o cadastro Entidade "
                                "Funcionário ou Terceiros!"));
        if (campo("CODIGO_SEGURO").AsString().isEmpty())
            erro(QStringLiteral("O Código do Seguro (") + seguradora
                 + QStringLiteral(") do Motorista não foi preenchido! Por favor, verifique o cadastro Entidade Funcionário ou "
                                  "Terceiros!"));
        if (campo("DATA_SEGURO_VALIDA").AsInteger() == 0)
            erro(QStringLiteral("A validade do Seguro (") + seguradora
                 + QStringLiteral(") está expirada! Por favor, verifique o cadastro Entidade Funcionário ou Terceiros!"));
        const QDate fim = campo("DATA_VIGENCIA_SEGURO").AsDateTime().date();
        if (DataHoraServidor().date().daysTo(fim) <= parametroCarta("DIAS_ALERTA_VECTO_SEGURO"))
            ui::MessageDlg(QStringLiteral("ATENÇÃO! O Seguro (") + seguradora
                               + QStringLiteral(") do Motorista irá expirar em ")
                               + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(fim, {})) + QStringLiteral("."),
                           ui::mtWarning, ui::mbOK);
    }
    if (!cce_item::cpfValido(rNovoMotorista.cpf))
        aviso(QStringLiteral("ATENÇÃO! O CPF (") + rNovoMotorista.cpf
                  + QStringLiteral(") do Novo Motorista é inválido. Por favor verifique."),
              ui::mtWarning);
    const int item = rMotoristaAtual.numeroItemAlterado;
    const double id = rMotoristaAtual.idCTeMotorista;
    itemCampo(QStringLiteral("CPF"), rMotoristaAtual.cpf, rNovoMotorista.cpf, Comparacao::Exata, item, id);
    itemCampo(QStringLiteral("NOME"), rMotoristaAtual.nome, rNovoMotorista.nome, Comparacao::Maiuscula, item, id);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparSeguroAtual()
{
    rSeguroAtual = {};
    for (const char* nome : {"lblSeguroAtualApolice", "lblSeguroAtualResponsavel", "lblSeguroAtualSeguradora",
                             "lblSeguroAtualValorCarga"})
        rotulo(QString::fromLatin1(nome))->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparSeguroNovo(bool editavel)
{
    rNovoSeguro = {};
    edtNovoSeguroSeguradora->setValue(0);
    edtNovoSeguroApolice->clear();
    edtNovoSeguroValorCarga->setValue(0);
    lblNovoSeguroSeguradora->setCaption({});
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edtNovoSeguroSeguradora, edtNovoSeguroApolice,
                                                                 edtNovoSeguroValorCarga, cbNovoSeguroResponsavel}) {
        c->setReadOnly(!editavel);
        c->setColor(editavel ? ui::clWindow : ui::clBtnFace);
    }
    btnNovoSeguro->setEnabled(editavel);
    cbNovoSeguroResponsavel->setItems(editavel ? kResponsaveis : QStringList());
    cbNovoSeguroResponsavel->setItemIndex(-1);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::atualSeguro(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(
        QStringLiteral("SELECT S.RESPONSAVEL_SEGURO, S.NOME_SEGURADORA, S.NUMERO_APOLICE, S.VALOR_CARGA, S.ID_SEGURADORA,\n"
                       "       (SELECT COUNT(*) FROM ZORVA_FIS.CTE_SEGURO X\n"
                       "         WHERE X.ID_CTE = S.ID_CTE AND X.ID_CTE_SEGURO <= S.ID_CTE_SEGURO) ITEM\n"
                       "  FROM ZORVA_FIS.CTE_SEGURO S WHERE S.ID_CTE = :id AND S.ID_CTE_SEGURO = :codigo"),
        {{QStringLiteral("id"), qint64(vIdCTe)}, {QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparSeguroAtual();
        limparSeguroNovo(false);
        aviso(QStringLiteral("ATENÇÃO: Seguro não cadastrado!"), ui::mtInformation);
    }
    rSeguroAtual = {codigo,
                    l.value(QStringLiteral("RESPONSAVEL_SEGURO")).toDouble(),
                    l.value(QStringLiteral("NOME_SEGURADORA")).toString(),
                    l.value(QStringLiteral("NUMERO_APOLICE")).toString(),
                    l.value(QStringLiteral("VALOR_CARGA")).toDouble(),
                    l.value(QStringLiteral("ID_SEGURADORA")).toDouble(),
                    l.value(QStringLiteral("ITEM")).toInt()};
    rotulo(QStringLiteral("lblSeguroAtualApolice"))->setCaption(rSeguroAtual.numeroApolice);
    rotulo(QStringLiteral("lblSeguroAtualResponsavel"))->setCaption(kResponsaveis.value(int(rSeguroAtual.responsavelSeguro)));
    rotulo(QStringLiteral("lblSeguroAtualSeguradora"))->setCaption(rSeguroAtual.nomeSeguradora);
    rotulo(QStringLiteral("lblSeguroAtualValorCarga"))->setCaption(text::FormatFloat(QStringLiteral("0.00"), rSeguroAtual.valorCarga));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoSeguroSeguradoraExit(QObject*)
{
    if (edtNovoSeguroSeguradora->Value() <= 0) {
        lblNovoSeguroSeguradora->setCaption({});
        return;
    }
    const QVariant nome = db::Query::scalar(BaseDados(), QStringLiteral("SELECT NOME FROM ZORVA_FIS.SEGURADORA WHERE ID_SEGURADORA = :id"),
                                            {{QStringLiteral("id"), qint64(edtNovoSeguroSeguradora->Value())}});
    if (nome.isNull())
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Seguradora não cadastrada!"), ui::mtInformation, ui::mbOK);
    else
        lblNovoSeguroSeguradora->setCaption(nome.toString());
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnNovoSeguroClick(QObject*)
{
    if (btnNovoSeguro->isEnabled())
        btnPesquisa(QStringLiteral("SELECT ID_SEGURADORA \"Código\", NOME \"Nome\" FROM ZORVA_FIS.SEGURADORA"),
                    edtNovoSeguroSeguradora, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarSeguroNovo()
{
    rNovoSeguro = {rSeguroAtual.idCTeSeguro,
                   cbNovoSeguroResponsavel->ItemIndex() < 0 ? rSeguroAtual.responsavelSeguro
                                                            : double(cbNovoSeguroResponsavel->ItemIndex()),
                   lblNovoSeguroSeguradora->text().left(30),
                   edtNovoSeguroApolice->text().left(20),
                   edtNovoSeguroValorCarga->Value(),
                   edtNovoSeguroSeguradora->Value(),
                   rSeguroAtual.numeroItemAlterado};
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensSeguro()
{
    if (edtValorAtual->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO! É necessário informar o Seguro Atual. Por favor verifique."), ui::mtWarning);
    carregarSeguroNovo();
    const int item = rSeguroAtual.numeroItemAlterado;
    const double id = rSeguroAtual.idCTeSeguro;
    itemCampo(QStringLiteral("NOME_SEGURADORA"), rSeguroAtual.nomeSeguradora, rNovoSeguro.nomeSeguradora,
              Comparacao::Maiuscula, item, id);
    itemNumero(QStringLiteral("RESPONSAVEL_SEGURO"), rSeguroAtual.responsavelSeguro, rNovoSeguro.responsavelSeguro, item, id);
    itemCampo(QStringLiteral("NUMERO_APOLICE"), rSeguroAtual.numeroApolice, rNovoSeguro.numeroApolice, Comparacao::Maiuscula,
              item, id);
    itemNumero(QStringLiteral("VALOR_CARGA"), rSeguroAtual.valorCarga, rNovoSeguro.valorCarga, item, id);
}

} // namespace zorva
