// The header of the title: origin, company, local company, species, number, supplier, contract
// and enrolment, and the favoured party of the tab "Favorecido". Each code field has its search
// button (F3 in the field clicks it) and its exit check.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/DbError.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

using titulo_pagar::Valor;

constexpr int kOperadorContendo = 3;

using titulo_pagar::campo;

const QString kPesquisaEmpresa = QStringLiteral(
    "SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM ZORVA_FIS.EMPRESA\n"
    " WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS)");
// A supplier whose payments are blocked is listed marked: the editor refuses it once chosen.
const QString kPesquisaFornecedor = QStringLiteral(
    "SELECT F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\", F.NOME_FANTASIA \"Nome Fantasia\",\n"
    "       CASE WHEN ZORVA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) = 'B' THEN 'Bloqueado' END \"Situação\"\n"
    "  FROM ZORVA_MAT.FORNECEDOR F\n"
    " WHERE F.SITUACAO = 'A' AND EXISTS (SELECT 1 FROM ZORVA_VEN.V_ENTIDADE E WHERE E.ID_ENTIDADE = F.ID_ENTIDADE)");

// A search that answers a value into the edit's field, then the edit's exit as if left.
void escolhe(const QVariant& escolhido, ui::TDBEdit* edit, bool executaSaida)
{
    if (escolhido.isNull() || !edit->Field())
        return;
    edit->Field()->SetValue(escolhido);
    if (executaSaida)
        ui::notify(edit->OnExit, edit);
}

bool temTexto(const ui::TDBEdit* edit)
{
    return !edit->text().trimmed().isEmpty();
}

} // namespace

void TeclaF3(ui::TDBEdit* edit, ui::TSpeedButton* botao, bool soHabilitado)
{
    edit->OnKeyDown = [botao, soHabilitado](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && (!soHabilitado || botao->isEnabled()))
            botao->Click();
    };
}

void TF_Titulo_Pagar_Detalhe::criaCabecalho(QWidget* painel)
{
    db::DataSource* fonte = lista_.DS_TituloPagar;
    FichaCampos campos(*painel);
    DBText1 = TextoDados(painel, QStringLiteral("DBText1"), fonte, QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    DBEdit20 = CampoDados(painel, QStringLiteral("DBEdit20"), fonte, QStringLiteral("CODIGO_EMPRESA"));
    b_Empresa = BotaoPesquisa(painel, QStringLiteral("b_Empresa"));
    DBText2 = TextoDados(painel, QStringLiteral("DBText2"), fonte, QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    DBEdit15 = CampoDados(painel, QStringLiteral("DBEdit15"), fonte, QStringLiteral("CODIGO_ESPECIE"));
    B_Especie = BotaoPesquisa(painel, QStringLiteral("B_Especie"));
    DBText3 = TextoDados(painel, QStringLiteral("DBText3"), fonte, QStringLiteral("DESCRICAO_ESPECIE_TITULO"));
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("NUMERO_TITULO"));
    DBEdit2 = CampoDados(painel, QStringLiteral("DBEdit2"), fonte, QStringLiteral("CODIGO_FORNECEDOR"));
    b_Fornecedor = BotaoPesquisa(painel, QStringLiteral("b_Fornecedor"));
    DBText4 = TextoDados(painel, QStringLiteral("DBText4"), fonte, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
    DBText5 = TextoDados(painel, QStringLiteral("DBText5"), fonte, QStringLiteral("CGC_FORNECEDOR"));
    DBEdit13 = CampoDados(painel, QStringLiteral("DBEdit13"), fonte, QStringLiteral("CODIGO_EMPRESA_LOCAL"));
    B_Local = BotaoPesquisa(painel, QStringLiteral("B_Local"));
    DBText6 = TextoDados(painel, QStringLiteral("DBText6"), fonte, QStringLiteral("RAZAO_SOCIAL_LOCAL"));
    DBEdit18 = CampoDados(painel, QStringLiteral("DBEdit18"), fonte, QStringLiteral("ID_CONTRATO"));
    B_Contrato = BotaoPesquisa(painel, QStringLiteral("B_Contrato"));
    dbdtDocumento = CampoDados(painel, QStringLiteral("dbdtDocumento"), fonte, QStringLiteral("DOCUMENTO"));
    b_Matricula = BotaoPesquisa(painel, QStringLiteral("b_Matricula"));
    RG_Origem = ControleDados<ui::TDBRadioGroup>(painel, QStringLiteral("RG_Origem"), fonte, QStringLiteral("ORIGEM"));
    RG_Origem->setTitle(QStringLiteral("Origem"));
    // The origins side by side: the editor keeps its tabs within a workstation's screen.
    RG_Origem->setColumns(10);
    DBText_CotacaoDia = TextoDados(painel, QStringLiteral("DBText_CotacaoDia"), fonte, QStringLiteral("COTACAO_DIA"));

    campos.linha(QStringLiteral("Chave"), {DBText1});
    campos.linha(QStringLiteral("Empresa"), {DBEdit20, b_Empresa, DBText2});
    campos.linha(QStringLiteral("Espécie"), {DBEdit15, B_Especie, DBText3});
    campos.linha(QStringLiteral("Número"), {DBEdit1});
    campos.linha(QStringLiteral("Fornecedor"), {DBEdit2, b_Fornecedor, DBText4, new ui::TLabel(painel, {}, QStringLiteral("CNPJ")),
                                                DBText5});
    campos.linha(QStringLiteral("Local"), {DBEdit13, B_Local, DBText6});
    lblContrato = campos.linha(QStringLiteral("Contrato"), {DBEdit18, B_Contrato});
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblDocumento = campos.linha(QStringLiteral("Documento"), {dbdtDocumento, b_Matricula});
    lblDocumento->setObjectName(QStringLiteral("lblDocumento"));
    campos.inteira(RG_Origem);
    lblCotacaoDia = campos.linha(QStringLiteral("Cotação Dia"), {DBText_CotacaoDia});
    for (QWidget* oculto : std::initializer_list<QWidget*>{lblContrato, DBEdit18, B_Contrato, lblDocumento, dbdtDocumento,
                                                           b_Matricula})
        oculto->setVisible(false);

    TeclaF3(DBEdit20, b_Empresa, false);
    TeclaF3(DBEdit13, B_Local, false);
    TeclaF3(DBEdit15, B_Especie, false);
    TeclaF3(DBEdit2, b_Fornecedor, false);
    TeclaF3(DBEdit18, B_Contrato, false);
    TeclaF3(dbdtDocumento, b_Matricula, true);

    RG_Origem->OnEnter = ui::handler(this, &TF_Titulo_Pagar_Detalhe::RG_OrigemEnter);
    RG_Origem->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::RG_OrigemClick);
    RG_Origem->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::RG_OrigemExit);
    b_Empresa->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_EmpresaClick);
    DBEdit20->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit20Exit);
    B_Local->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::B_LocalClick);
    DBEdit13->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit13Exit);
    B_Especie->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::B_EspecieClick);
    DBEdit15->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit);
    DBEdit1->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit1Exit);
    b_Fornecedor->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_FornecedorClick);
    DBEdit2->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit2Exit);
    B_Contrato->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::B_ContratoClick);
    DBEdit18->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit18Exit);
    b_Matricula->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_MatriculaClick);
}

void TF_Titulo_Pagar_Detalhe::criaFavorecido(ui::TTabSheet* aba)
{
    db::DataSource* fonte = lista_.DS_TituloPagar;
    auto* painel = new ui::TPanel(aba, QStringLiteral("pnlFavorecido"));
    auto* coluna = new QVBoxLayout(aba);
    coluna->addWidget(painel);
    coluna->addStretch(1);
    FichaCampos campos(*painel);
    edtFavorecido = CampoDados(painel, QStringLiteral("edtFavorecido"), fonte, QStringLiteral("CODIGO_FAVORECIDO"));
    btnFavorecido = BotaoPesquisa(painel, QStringLiteral("btnFavorecido"));
    DBText_RazaoFavorecido = TextoDados(painel, QStringLiteral("DBText_RazaoFavorecido"), fonte, QStringLiteral("RAZAO_FAVORECIDO"));
    DBText_CgcFavorecido = TextoDados(painel, QStringLiteral("DBText_CgcFavorecido"), fonte, QStringLiteral("CGC_FAVORECIDO"));
    DBText_BancoFav = TextoDados(painel, QStringLiteral("DBText_BancoFav"), fonte, QStringLiteral("BANCO_FAV"));
    DBText_AgenciaFav = TextoDados(painel, QStringLiteral("DBText_AgenciaFav"), fonte, QStringLiteral("CODIGO_AGENCIA_FAV"));
    DBText_ContaFav = TextoDados(painel, QStringLiteral("DBText_ContaFav"), fonte, QStringLiteral("CONTA_CORRENTE_FAV"));
    campos.linha(QStringLiteral("Favorecido"), {edtFavorecido, btnFavorecido});
    campos.linha(QStringLiteral("Razão Social"), {DBText_RazaoFavorecido});
    lblCNPJ = campos.linha(QStringLiteral("CNPJ"), {DBText_CgcFavorecido});
    lblCNPJ->setObjectName(QStringLiteral("lblCNPJ"));
    campos.linha(QStringLiteral("Banco"), {DBText_BancoFav});
    campos.linha(QStringLiteral("Agência"), {DBText_AgenciaFav});
    campos.linha(QStringLiteral("Conta"), {DBText_ContaFav});
    TeclaF3(edtFavorecido, btnFavorecido, true);
    btnFavorecido->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::btnFavorecidoClick);
    edtFavorecido->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::edtFavorecidoExit);
}

int TF_Titulo_Pagar_Detalhe::PosicaoOrigem(const QString& codigo) const
{
    return RG_Origem->indexOfValue(codigo);
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject*)
{
    oldOrigem = RG_Origem->ItemIndex();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject*)
{
    db::Dataset& ds = titulo();
    // The radio also reports the row's value as the list scrolls; only a choice on the shown
    // editor is the user's.
    if (!ds.Active() || !isVisible() || voltandoOrigem_)
        return;
    const int posicao = RG_Origem->ItemIndex() + 1;
    const bool editando = db::IsEditState(ds.State());
    if (posicao == 1) {
        TabSheet6->setTabVisible(true);
        DBEdit20->setEnabled(false);
        if (editando)
            campo(ds, "ORIGEM").SetValue(QStringLiteral("M"));
    } else if (posicao == 2 || posicao == 3) {
        TabSheet6->setTabVisible(true);
        DBEdit20->setEnabled(false);
    } else {
        TabSheet6->setTabVisible(false);
        DBEdit20->setEnabled(true);
    }
    if (ds.State() == db::DatasetState::Edit) {
        const bool replicacao = titulo_pagar::Configuracao(QStringLiteral("utiliza_replicacao_dados")) == 1;
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
        b_Empresa->setEnabled(!replicacao);
    }
    for (ui::TDBEdit* edit : {DBEdit2, DBEdit20})
        edit->setColor(edit->isEnabled() ? ui::clWindow : ui::clBtnFace);
    AplicaLocalCobrancaUsuario();
    RG_OrigemChange(RG_Origem);
    if (posicao > 3 && !Q_NotaEntrada->IsEmpty()) {
        if (ui::MessageDlg(QStringLiteral("As notas relacionadas ao título serão excluidas!") + QStringLiteral("\r")
                               + QStringLiteral("Confirma a exclusão?"),
                           ui::mtWarning, ui::mbYes | ui::mbNo)
            == ui::mrYes) {
            // The links go with the title's save, in its transaction; a cancel keeps them.
            removeNotas_ = true;
            reabreNotas();
        } else {
            voltandoOrigem_ = true;
            RG_Origem->setItemIndex(oldOrigem >= 0 ? oldOrigem
                                                   : PosicaoOrigem(campo(ds, "ORIGEM").OldValue().toString()));
            voltandoOrigem_ = false;
            RG_Origem->update();
            FocaDepois(RG_Origem);
        }
    }
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject*)
{
    db::Dataset& ds = titulo();
    if (!ds.Active())
        return;
    const QString origem = RG_Origem->Value();
    TabSheet6->setTabVisible(origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A"));
    const bool contrato = origem == QLatin1String("T") && campo(ds, "CONTRATO_CAMBIO").AsInteger() == 0;
    for (QWidget* controle : std::initializer_list<QWidget*>{lblContrato, DBEdit18, B_Contrato})
        controle->setVisible(contrato);
    const bool academico = origem == QLatin1String("C");
    for (QWidget* controle : std::initializer_list<QWidget*>{lblDocumento, dbdtDocumento, b_Matricula})
        controle->setVisible(academico);
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject*)
{
    if (RG_Origem->Value() == QLatin1String("T") && campo(titulo(), "CONTRATO_CAMBIO").AsInteger() == 0)
        FocaDepois(DBEdit18);
}

void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso()
{
    if (!listaVisivel())
        return;
    const QString origem = campo(titulo(), "ORIGEM").AsString();
    if (origem != QLatin1String("D") && origem != QLatin1String("P"))
        return;
    for (int posicao : {1, 2, 3, 5, 6, 7})
        RG_Origem->setItemEnabled(posicao - 1, false);
    RG_Origem->setItemEnabled(3, true);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    db::Dataset& ds = titulo();
    const QString situacao = campo(ds, "SITUACAO_APROVACAO").AsString();
    if (ds.State() != db::DatasetState::Edit || RG_Origem->Value() != QLatin1String("P")
        || (situacao != QLatin1String("N") && situacao != QLatin1String("V")))
        return;
    for (QWidget* controle : std::initializer_list<QWidget*>{DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15}) {
        controle->setEnabled(true);
        ui::controlOf(controle)->setColor(ui::clWindow);
    }
    for (QWidget* controle : std::initializer_list<QWidget*>{B_Especie, edmObservacao, edmObservacaoPagEletronico, b_adiciona,
                                                             b_modifica, b_exclui, RG_Origem})
        controle->setEnabled(true);
    for (int posicao : {1, 2, 3, 5, 6, 7})
        RG_Origem->setItemEnabled(posicao - 1, false);
    RG_Origem->setItemEnabled(3, true);
}

void TF_Titulo_Pagar_Detalhe::AplicaLocalCobrancaUsuario()
{
    db::Dataset& ds = titulo();
    if (campo(ds, "ORIGEM").AsString() != QLatin1String("M"))
        return;
    db::Dataset parametro;
    parametro.SetDatabaseName(QStringLiteral("Data_Base"));
    parametro.SQL.SetText(QStringLiteral(
        "SELECT P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL FROM ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA P\n"
        "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL\n"
        " WHERE P.CODIGO_EMPRESA = :empresa AND UPPER(P.USUARIO) = UPPER(USER)"));
    parametro.ParamByName(QStringLiteral("empresa")).SetValue(campo(ds, "CODIGO_EMPRESA").Value());
    parametro.Open();
    const bool temParametro = !parametro.IsEmpty();
    if (temParametro && (ds.State() == db::DatasetState::Insert || campo(ds, "CODIGO_EMPRESA_LOCAL").AsInteger() == 0)) {
        campo(ds, "CODIGO_EMPRESA_LOCAL").SetValue(campo(parametro, "CODIGO_EMPRESA_LOCAL").Value());
        campo(ds, "RAZAO_SOCIAL_LOCAL").SetValue(campo(parametro, "RAZAO_SOCIAL").Value());
    }
    DBEdit13->setEnabled(!temParametro);
    DBEdit13->setColor(temParametro ? ui::clMenu : ui::clWindow);
    B_Local->setEnabled(!temParametro);
}

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(int Empresa, QWidget* Controle)
{
    if (titulo_pagar::EmpresaPermitida(Empresa))
        return;
    FocaDepois(Controle);
    throw db::DbError(QStringLiteral("Empresa não permitida!"));
}

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject*)
{
    escolhe(F_PesquisaGlobal5->Open(kPesquisaEmpresa, 1, 2, kOperadorContendo, pgWordSearch, QString()), DBEdit20, true);
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (!temTexto(DBEdit20) || !db::IsEditState(ds.State()))
        return;
    VerificaEmpresaPermitida(text::StrToInt(DBEdit20->text().trimmed()), DBEdit20);
    AplicaLocalCobrancaUsuario();
    campo(ds, "RAZAO_SOCIAL_EMPRESA").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                                               QStringLiteral("Codigo_Empresa"), QString(),
                                                               campo(ds, "CODIGO_EMPRESA").Value()));
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(QObject*)
{
    escolhe(F_PesquisaGlobal5->Open(kPesquisaEmpresa, 1, 2, kOperadorContendo, pgWordSearch, QString()), DBEdit13, true);
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (!temTexto(DBEdit13) || !db::IsEditState(ds.State()))
        return;
    VerificaEmpresaPermitida(text::StrToInt(DBEdit13->text().trimmed()), DBEdit13);
    campo(ds, "RAZAO_SOCIAL_LOCAL").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                                             QStringLiteral("Codigo_Empresa"), QString(),
                                                             campo(ds, "CODIGO_EMPRESA_LOCAL").Value()));
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(QObject*)
{
    F_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\" FROM ZORVA_FIN.ESPECIE_TITULO E\n"
        " WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U WHERE U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO\n"
        "                  AND U.USUARIO = UPPER(TRIM(USER)))\n"
        " ORDER BY E.DESCRICAO"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    escolhe(F_PesquisaGlobal->Open(), DBEdit15, true);
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (!temTexto(DBEdit15) || !db::IsEditState(ds.State()))
        return;
    const QVariant descricao = Valor(QStringLiteral(
        "SELECT E.DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO E\n"
        " WHERE E.CODIGO_ESPECIE = :codigo AND EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U\n"
        "       WHERE U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = UPPER(TRIM(USER)))"),
                                     {{QStringLiteral("codigo"), DBEdit15->text().trimmed()}});
    if (descricao.isNull()) {
        ui::MessageDlg(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
                       ui::mtInformation, ui::mbOK);
        DBEdit15->clear();
        campo(ds, "CODIGO_ESPECIE").Clear();
        campo(ds, "DESCRICAO_ESPECIE_TITULO").Clear();
        throw ui::Abort();
    }
    campo(ds, "DESCRICAO_ESPECIE_TITULO").SetValue(descricao);
}

QString TF_Titulo_Pagar_Detalhe::NormalizaNumeroTitulo(const QString& texto)
{
    static const std::pair<QString, QChar> trocas[] = {
        {QStringLiteral("$@^`~´ªº"), QLatin1Char('.')},
        {QStringLiteral("ÀÁÂÃÄ"), QLatin1Char('A')}, {QStringLiteral("ÈÉÊË"), QLatin1Char('E')},
        {QStringLiteral("ÌÍÎÏ"), QLatin1Char('I')},  {QStringLiteral("ÒÓÔÕÖ"), QLatin1Char('O')},
        {QStringLiteral("ÙÚÛÜ"), QLatin1Char('U')},  {QStringLiteral("àáâãä"), QLatin1Char('a')},
        {QStringLiteral("èéêë"), QLatin1Char('e')},  {QStringLiteral("ìíîï"), QLatin1Char('i')},
        {QStringLiteral("òóôõö"), QLatin1Char('o')}, {QStringLiteral("ùúûü"), QLatin1Char('u')},
    };
    QString numero = texto;
    for (QChar& c : numero)
        for (const auto& [de, para] : trocas)
            if (de.contains(c))
                c = para;
    return numero;
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (!db::IsEditState(ds.State()))
        return;
    const QString numero = NormalizaNumeroTitulo(DBEdit1->text());
    if (numero != campo(ds, "NUMERO_TITULO").AsString())
        campo(ds, "NUMERO_TITULO").SetValue(numero);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject*)
{
    escolhe(F_PesquisaGlobal5->Open(kPesquisaFornecedor, 2, 1, kOperadorContendo, pgWordSearch, QString()), DBEdit2, true);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (!temTexto(DBEdit2) || !db::IsEditState(ds.State()))
        return;
    db::Dataset fornecedor;
    fornecedor.SetDatabaseName(QStringLiteral("Data_Base"));
    fornecedor.SQL.SetText(QStringLiteral(
        "SELECT F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, F.ID_ENTIDADE, ZORVA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) ESTADO\n"
        "  FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :codigo AND F.SITUACAO = 'A'"));
    fornecedor.ParamByName(QStringLiteral("codigo")).SetValue(campo(ds, "CODIGO_FORNECEDOR").Value());
    fornecedor.Open();
    if (fornecedor.IsEmpty()) {
        campo(ds, "RAZAO_SOCIAL_FORNECEDOR").Clear();
        return;
    }
    campo(ds, "RAZAO_SOCIAL_FORNECEDOR").SetValue(campo(fornecedor, "RAZAO_SOCIAL").Value());
    campo(ds, "CGC_FORNECEDOR").SetValue(campo(fornecedor, "CGC").Value());
    campo(ds, "TIPO_PESSOA_FORNECEDOR").SetValue(campo(fornecedor, "TIPO_PESSOA").Value());
    const QVariant entidade = campo(fornecedor, "ID_ENTIDADE").Value();
    if (!entidade.isNull() && EntidadeAtiva(entidade.toLongLong()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
               ui::mtError);
    if (campo(fornecedor, "ESTADO").AsString() == QLatin1String("B")) {
        ui::MessageBox(QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"),
                       QStringLiteral("Fornecedor bloqueado"), ui::mbOK, ui::mtWarning);
        throw ui::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(QObject*)
{
    const QVariant fornecedor = campo(titulo(), "CODIGO_FORNECEDOR").Value();
    const QString sql = QStringLiteral(
        "SELECT C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", NVL(C.CODIGO_FORNECEDOR, TC.CODIGO_FORNECEDOR_TIT) \"Fornecedor\",\n"
        "       C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\"\n"
        "  FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
        " WHERE TC.TIPO IN ('FO', 'DP', 'CG')\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = NVL(C.CODIGO_FORNECEDOR, TC.CODIGO_FORNECEDOR_TIT))\n"
        "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = ")
                          + QString::number(fornecedor.toLongLong()) + QStringLiteral(")\n ORDER BY C.ID_CONTRATO");
    escolhe(F_PesquisaGlobal5->Open(sql, 2, 2, kOperadorContendo, pgWordSearch, QString()), DBEdit18, false);
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (RG_Origem->Value() != QLatin1String("T") || !temTexto(DBEdit18))
        return;
    const QVariant contrato = Valor(QStringLiteral(
        "SELECT 1 FROM ZORVA_FIN.CONTRATO C JOIN ZORVA_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
        " WHERE C.ID_CONTRATO = :contrato AND TC.TIPO IN ('FO', 'DP', 'CG')\n"
        "   AND NVL(C.CODIGO_FORNECEDOR, :fornecedor) = :fornecedor"),
                                    {{QStringLiteral("contrato"), text::StrToInt(DBEdit18->text().trimmed())},
                                     {QStringLiteral("fornecedor"), campo(ds, "CODIGO_FORNECEDOR").Value()}});
    if (contrato.isNull())
        Recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), ui::mtWarning);
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(QObject*)
{
    const QString sql = QStringLiteral(
        "SELECT M.ID_MATRICULA \"Matricula\", M.ANO \"Ano\", M.CODIGO_ALUNO \"Código\", M.NOME_ALUNO \"Aluno\", M.SITUACAO \"Situação\"\n"
        "  FROM zorva_acad.matricula M JOIN zorva_acad.serie S ON S.ID_SERIE = M.ID_SERIE\n"
        "  JOIN zorva_acad.curso C ON C.ID_CURSO = S.ID_CURSO\n"
        " WHERE C.CODIGO_EMPRESA = ")
                          + QString::number(campo(titulo(), "CODIGO_EMPRESA").AsInteger())
                          + QStringLiteral("\n ORDER BY M.NOME_ALUNO, M.ANO");
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 4, kOperadorContendo, pgWordSearch, QString());
    if (!escolhido.isNull())
        campo(titulo(), "DOCUMENTO").SetValue(escolhido.toString());
}

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(QObject*)
{
    db::Dataset& ds = titulo();
    if (campo(ds, "CODIGO_FORNECEDOR").IsNull())
        Recusa(QStringLiteral("Informe o Fornecedor!"), ui::mtError);
    const QString sql = QStringLiteral(
        "SELECT FAV.CODIGO_FORNECEDOR \"Código\", FAV.RAZAO_SOCIAL \"Razão Social\",\n"
        "       CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\", CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\",\n"
        "       FAV.CGC \"CNPJ\"\n"
        "  FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE\n"
        "  JOIN ZORVA_MAT.FORNECEDOR FAV ON FAV.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO\n"
        " WHERE CCE.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = ")
                          + QString::number(campo(ds, "CODIGO_FORNECEDOR").AsInteger()) + QStringLiteral(")");
    escolhe(F_PesquisaGlobal5->Open(sql, 1, 2, kOperadorContendo, pgWordSearch, QString()), edtFavorecido, true);
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(QObject*)
{
    db::Dataset& ds = titulo();
    if (campo(ds, "CODIGO_FAVORECIDO").AsInteger() == 0 || !db::IsEditState(ds.State()))
        return;
    db::Dataset favorecido;
    favorecido.SetDatabaseName(QStringLiteral("Data_Base"));
    favorecido.SQL.SetText(QStringLiteral(
        "SELECT FAV.ID_ENTIDADE, FAV.RAZAO_SOCIAL, FAV.CGC, FAV.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA,\n"
        "       CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, B.NOME NOME_BANCO, CCE.TIPO_PESSOA TIPO_PESSOA_CCE\n"
        "  FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE\n"
        "  JOIN ZORVA_MAT.FORNECEDOR FAV ON FAV.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO\n"
        "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = CCE.CODIGO_BANCO\n"
        " WHERE FAV.CODIGO_FORNECEDOR = :favorecido\n"
        "   AND CCE.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :fornecedor)"));
    favorecido.ParamByName(QStringLiteral("favorecido")).SetValue(campo(ds, "CODIGO_FAVORECIDO").Value());
    favorecido.ParamByName(QStringLiteral("fornecedor")).SetValue(campo(ds, "CODIGO_FORNECEDOR").Value());
    favorecido.Open();
    if (favorecido.IsEmpty()) {
        for (const char* nome : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            campo(ds, nome).Clear();
        Recusa(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), ui::mtWarning);
    }
    const auto valor = [&](const char* nome) { return campo(favorecido, nome).AsString(); };
    campo(ds, "RAZAO_FAVORECIDO").SetValue(valor("RAZAO_SOCIAL"));
    campo(ds, "CGC_FAVORECIDO").SetValue(valor("CGC"));
    campo(ds, "BANCO_FAV").SetValue(valor("CODIGO_BANCO") + QStringLiteral("-") + valor("NOME_BANCO"));
    campo(ds, "CODIGO_AGENCIA_FAV").SetValue(valor("AGENCIA") + QStringLiteral("-") + valor("DIGITO_AGENCIA"));
    campo(ds, "CONTA_CORRENTE_FAV").SetValue(valor("CONTA") + QStringLiteral("-") + valor("DIGITO_CONTA"));
    campo(ds, "CODIGO_BANCO_FAVORECIDO_CCE").SetValue(campo(favorecido, "CODIGO_BANCO").Value());
    campo(ds, "TIPO_PESSOA_FAVORECIDO_CCE").SetValue(campo(favorecido, "TIPO_PESSOA_CCE").Value());
    campo(ds, "CONTA_FAVORECIDO_CCE").SetValue(campo(favorecido, "CONTA").Value());
    campo(ds, "DIGITO_CONTA_FAVORECIDO_CCE").SetValue(campo(favorecido, "DIGITO_CONTA").Value());
    campo(ds, "AGENCIA_FAVORECIDO_CCE").SetValue(campo(favorecido, "AGENCIA").Value());
    campo(ds, "DIGITO_AGENCIA_CCE").SetValue(campo(favorecido, "DIGITO_AGENCIA").Value());
    AjustaDocumentoFavorecido();
}

void TF_Titulo_Pagar_Detalhe::AjustaDocumentoFavorecido()
{
    const bool juridica = campo(titulo(), "TIPO_PESSOA_FAVORECIDO_CCE").AsString() == QLatin1String("J");
    lblCNPJ->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    campo(titulo(), "CGC_FAVORECIDO")
        .SetEditMask(ValorConfiguracao(juridica ? QStringLiteral("MASCARA_CNPJ") : QStringLiteral("MASCARA_CPF")).toString());
}

} // namespace zorva
