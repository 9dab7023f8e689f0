// The payer of a substitute CT-e: whether it is an ICMS taxpayer and which document it issued for
// the service. Each option keeps its flag column, its key or paper-document fields and their
// look in step; a column changes only while the CT-e is being edited.
#include "U_CteDetalhe.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <algorithm>

namespace zorva {

namespace {

void avisoSubstituto(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

// Typing allowed (window colour) or not (menu colour); enabling is left to the box.
void liberaDigitacao(QWidget* controle, bool livre)
{
    ui::TControl* tipo = ui::controlOf(controle);
    tipo->setReadOnly(!livre);
    tipo->setColor(livre ? ui::clWindow : ui::clMenu);
}

// An unset flag already means 0 and an empty key is already clear: showing a CT-e must not turn
// it into a changed one.
void escreve(db::Field& campo, const QVariant& valor)
{
    const bool vazioAntes = campo.IsNull() || campo.AsString().isEmpty();
    if (valor.isNull() ? vazioAntes : (campo.AsString() == valor.toString() || (vazioAntes && valor.toInt() == 0)))
        return;
    campo.SetValue(valor);
}

int flag(const ui::TRadioButton* opcao)
{
    return opcao->isChecked() ? 1 : 0;
}

} // namespace

void TF_CteDetalhe::ligaSubstituicao()
{
    const std::pair<ui::TRadioButton*, void (TF_CteDetalhe::*)(QObject*)> regras[] = {
        {rdbTomadorContribuinte, &TF_CteDetalhe::rdbTomadorContribuinteClick},
        {rdbTomadorNaoContribuinte, &TF_CteDetalhe::rdbTomadorNaoContribuinteClick},
        {rdbChaveAcessoCteTomador, &TF_CteDetalhe::rdbChaveAcessoCteTomadorClick},
        {rdbChaveAcessoNfeTomador, &TF_CteDetalhe::rdbChaveAcessoNfeTomadorClick},
        {rdbInfNfeCteTomador, &TF_CteDetalhe::rdbInfNfeCteTomadorClick}};
    // Selecting an option runs its rule, whoever selects it; clearing one does not.
    for (const auto& [opcao, regra] : regras)
        ui::connectGuarded(opcao, &QRadioButton::toggled, this, [this, opcao = opcao, regra = regra](bool marcada) {
            if (marcada)
                (this->*regra)(opcao);
        });
    dbeCNPJEmitente->OnExit = ui::handler(this, &TF_CteDetalhe::dbeCNPJEmitenteExit);
}

void TF_CteDetalhe::rdbTomadorContribuinteClick(QObject*)
{
    if (rdbTomadorContribuinte->isChecked() && !rdbChaveAcessoCteTomador->isChecked()
        && !rdbChaveAcessoNfeTomador->isChecked() && !rdbInfNfeCteTomador->isChecked())
        rdbChaveAcessoCteTomador->setChecked(true);
    configuraTomadorContribuinte();
    configuraTomadorNaoContribuinte();
}

void TF_CteDetalhe::rdbTomadorNaoContribuinteClick(QObject*)
{
    if (rdbTomadorNaoContribuinte->isChecked()) {
        for (ui::TRadioButton* opcao : {rdbChaveAcessoCteTomador, rdbChaveAcessoNfeTomador, rdbInfNfeCteTomador}) {
            opcao->setAutoExclusive(false);
            opcao->setChecked(false);
            opcao->setAutoExclusive(true);
        }
    }
    configuraTomadorNaoContribuinte();
    configuraTomadorContribuinte();
}

void TF_CteDetalhe::rdbChaveAcessoCteTomadorClick(QObject*)
{
    configuraChaveCteTomador(flag(rdbChaveAcessoCteTomador));
    configuraChaveNfeTomador(flag(rdbChaveAcessoNfeTomador));
    configuraInfNfeCteTomador(flag(rdbInfNfeCteTomador));
}

void TF_CteDetalhe::rdbChaveAcessoNfeTomadorClick(QObject* Sender)
{
    rdbChaveAcessoCteTomadorClick(Sender);
}

void TF_CteDetalhe::rdbInfNfeCteTomadorClick(QObject* Sender)
{
    rdbChaveAcessoCteTomadorClick(Sender);
}

void TF_CteDetalhe::configuraTomadorContribuinte()
{
    const bool marcado = rdbTomadorContribuinte->isChecked();
    if (editando())
        escreve(campo("CTESUB_CONTRIBUINTE"), marcado ? 1 : 0);
    grpTomadorContribuinte->setEnabled(marcado);
    rdbChaveAcessoCteTomadorClick(rdbTomadorContribuinte);
}

void TF_CteDetalhe::configuraTomadorNaoContribuinte()
{
    const bool marcado = rdbTomadorNaoContribuinte->isChecked();
    if (editando()) {
        escreve(campo("CTESUB_NAO_CONTRIBUINTE"), marcado ? 1 : 0);
        if (!marcado)
            escreve(campo("CTESUB_CH_ACESSO_ANULACAO"), QVariant());
    }
    grpTomadorNaoContribuinte->setEnabled(marcado);
    liberaDigitacao(dbeChaveAcessoCteAnulacao, marcado);
}

void TF_CteDetalhe::configuraChaveCteTomador(int flag)
{
    configuraChaveTomador("CTESUB_CHV_CTE_EMITIDO_TOMADOR", "CTESUB_CH_ACESSO_CTE", dbeChaveAcessoCteEmitidoTomador,
                          flag);
}

void TF_CteDetalhe::configuraChaveNfeTomador(int flag)
{
    configuraChaveTomador("CTESUB_CHV_NFE_EMITIDO_TOMADOR", "CTESUB_CH_ACESSO_NFE", dbeChaveAcessoNfeEmitidoTomador,
                          flag);
}

void TF_CteDetalhe::configuraChaveTomador(const char* colunaFlag, const char* colunaChave, ui::TDBEdit* chave,
                                          int flag)
{
    if (editando()) {
        escreve(campo(colunaFlag), flag);
        if (flag == 0)
            escreve(campo(colunaChave), QVariant());
    }
    chave->setEnabled(flag == 1);
    liberaDigitacao(chave, flag == 1);
}

void TF_CteDetalhe::configuraInfNfeCteTomador(int flag)
{
    if (editando()) {
        escreve(campo("CTESUB_INF_NFE_CTE_TOMADOR"), flag);
        if (!rdbInfNfeCteTomador->isChecked())
            for (const char* coluna : {"CTESUB_CNPJ", "CTESUB_MODELO_DOCUMENTO", "CTESUB_SERIE", "CTESUB_SUBSERIE",
                                       "CTESUB_NUMERO_DOCUMENTO", "CTESUB_VALOR_DOCUMENTO", "CTESUB_DATA_EMISSAO"})
                escreve(campo(coluna), QVariant());
    }
    grpInformacaoSubstuicaoTomador->setEnabled(flag == 1);
    for (QWidget* controle : std::initializer_list<QWidget*>{dbeCNPJEmitente, dbeModeloSubstiuicao, dbeCTESUBSERIE,
                                                             dbeCTESUBSUBSERIE, dbeCTESUBNUMERODOCUMENTO,
                                                             dbeValorTomador, dbeCTESUBDATAEMISSAO})
        liberaDigitacao(controle, flag == 1);
}

void TF_CteDetalhe::dbeCNPJEmitenteExit(QObject*)
{
    // Under the CNPJ mask an untouched field still shows the mask's dots and slash: without a
    // digit it counts as empty.
    const QString texto = dbeCNPJEmitente->Text();
    const auto digitos = std::count_if(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
    if (digitos == 0 || digitos >= 14)
        return;
    escreve(campo("CTESUB_CNPJ"), QVariant());
    avisoSubstituto(QStringLiteral("É necessário informar um CNPJ válido com 14 digitos! Por favor verifique!"));
    throw ui::Abort();
}

void TF_CteDetalhe::validaCTeSubstituto()
{
    const auto recusa = [this](const QString& texto, QWidget* foco) {
        avisoSubstituto(texto);
        focaSePuder(foco);
        throw ui::Abort();
    };
    if (rdbChaveAcessoCteTomador->isChecked() && campo("CTESUB_CH_ACESSO_CTE").AsString().isEmpty())
        recusa(QStringLiteral("Atenção! Foi marcada a opção de Chave de CTe substituto Emitido pelo Tomador e o "
                              "mesmo não foi preenchido! Por Favor verifique!"),
               dbeChaveAcessoCteEmitidoTomador);
    if (rdbChaveAcessoNfeTomador->isChecked() && campo("CTESUB_CH_ACESSO_NFE").AsString().isEmpty())
        recusa(QStringLiteral("Atenção! Foi marcada a opção de Chave de NFe Emitido pelo Tomador e o mesmo não foi "
                              "preenchido! Por Favor verifique!"),
               dbeChaveAcessoNfeEmitidoTomador);
    if (!rdbInfNfeCteTomador->isChecked())
        return;
    const std::pair<const char*, QWidget*> obrigatorios[] = {
        {"CTESUB_CNPJ", dbeCNPJEmitente},
        {"CTESUB_MODELO_DOCUMENTO", dbeModeloSubstiuicao},
        {"CTESUB_SERIE", dbeCTESUBSERIE},
        {"CTESUB_NUMERO_DOCUMENTO", dbeCTESUBNUMERODOCUMENTO},
        {"CTESUB_DATA_EMISSAO", dbeCTESUBDATAEMISSAO},
        {"CTESUB_VALOR_DOCUMENTO", dbeValorTomador}};
    for (const auto& [coluna, controle] : obrigatorios)
        if (campo(coluna).AsString().isEmpty())
            recusa(QStringLiteral("Atenção! Foi marcada a opção de Informações NF ou CT emitido pelo Tomador as "
                                  "informações não foram preenchidas! Por Favor verifique!"),
                   controle);
}

} // namespace zorva
