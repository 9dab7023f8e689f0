// The document editor of a CT-e: its construction (queries, pages, controls, events and row
// dialogs), and what its sections share. Each section of the form lives in a file of this folder.
#include "U_CteDetalhe.h"

#include "Comum.h"

#include "cte/U_Cte.h"
#include "cte/U_CteApoio.h"
#include "cte/U_CteDetalheCarga.h"
#include "cte/U_CteDetalheComplemento.h"
#include "cte/U_CteDetalheDocumento.h"
#include "cte/U_CteDetalheDocumentoNFe.h"
#include "cte/U_CteDetalheDocumentoOutros.h"
#include "cte/U_CteImpostos.h"
#include "cte/U_CteDetalheImportarDoc.h"
#include "cte/U_CteDetalheMotorista.h"
#include "cte/U_CteDetalheSeguro.h"
#include "cte/U_CteDetalheServico.h"
#include "cte/U_CteDetalheSubContratacao.h"
#include "cte/U_CteDetalheValePedagio.h"
#include "cte/U_CteDetalheVeiculo.h"
#include "cte/U_PagamentoFreteCTe_Detalhe.h"
#include "cte/U_RotaTransportadora.h"

#include "shell/U_CEP.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

// ---- Shared by the sections ----

namespace cte_detalhe {

using campos::vazio;

bool mesmoValor(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool numeroA = false;
    bool numeroB = false;
    const double x = a.toDouble(&numeroA);
    const double y = b.toDouble(&numeroB);
    return numeroA && numeroB ? x == y : a.toString() == b.toString();
}

bool emDigitacao(const db::Field& situacao)
{
    return vazio(situacao) || situacao.AsString().trimmed() == QLatin1String("D");
}

// A value as an SQL literal, for the lookup dialog that takes no parameters.
QString literalSql(const QString& valor)
{
    return u'\'' + QString(valor).replace(u'\'', QLatin1String("''")) + u'\'';
}

QVariant escalar(const QString& sql, const ParametrosConsulta& parametros)
{
    return db::Query::scalar(BaseDados(), sql, parametros);
}

void aviso(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

[[noreturn]] void avisaEInterrompe(const QString& texto)
{
    aviso(texto);
    throw ui::Abort();
}

void somenteLeitura(ui::TControl* controle)
{
    controle->setReadOnly(true);
    controle->setColor(ui::clMenu);
}

CampoCte leitorCte(TF_CteDetalhe& editor)
{
    return [&editor](const QString& coluna) { return editor.Console().MainTable->FieldByName(coluna).Value(); };
}

ui::TSpeedButton* botaoPesquisa(QWidget* pai, const char* nome)
{
    auto* botao = new ui::TSpeedButton(pai, QLatin1String(nome), QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Pesquisa"));
    return botao;
}

// The rows of a page or box, top to bottom.
QVBoxLayout& linhas(QWidget* pai)
{
    if (auto* coluna = qobject_cast<QVBoxLayout*>(pai->layout()))
        return *coluna;
    return *new QVBoxLayout(pai);
}

// One row: a caption, then the controls side by side.
void linha(QWidget* pai, const QString& rotulo, std::initializer_list<QWidget*> controles)
{
    auto* fila = new QHBoxLayout;
    if (!rotulo.isEmpty())
        fila->addWidget(new ui::TLabel(pai, {}, rotulo));
    for (QWidget* controle : controles)
        fila->addWidget(controle);
    fila->addStretch();
    linhas(pai).addLayout(fila);
}

void emUmaLinha(ui::TRadioGroup* grupo)
{
    delete grupo->layout();
    auto* fila = new QHBoxLayout(grupo);
    for (int i = 0; i < grupo->Items().size(); ++i)
        fila->addWidget(grupo->Buttons(i));
    fila->addStretch();
}

} // namespace cte_detalhe

using namespace cte_detalhe;

namespace {

const QString kCaption = QStringLiteral("Detalhe Conhecimento de Transporte Eletronico - CTe");

// ---- Fixed choice lists ----

QString listaConstante(const std::vector<std::pair<QString, QString>>& itens, bool codigoTexto)
{
    QStringList linhas;
    for (const auto& [codigo, descricao] : itens) {
        const QString valor = codigoTexto ? literalSql(codigo) : codigo;
        linhas << QStringLiteral("SELECT %1 CODIGO, %2 DESCRICAO FROM DUAL").arg(valor, literalSql(descricao));
    }
    return linhas.join(QLatin1String("\nUNION ALL\n")) + QStringLiteral("\nORDER BY 1");
}

const QString kSqlFormaPagamento = listaConstante(
    {{"0", QStringLiteral("Pago")}, {"1", QStringLiteral("A Pagar")}, {"2", QStringLiteral("Outros")}}, false);
const QString kSqlFinalidade = listaConstante({{"0", QStringLiteral("CT-e Normal")},
                                               {"1", QStringLiteral("CT-e de Complemento de Valores")},
                                               {"2", QStringLiteral("CT-e de Anulação de Valores")},
                                               {"3", QStringLiteral("CT-e Substituto")}},
                                              false);
const QString kSqlTipoServico = listaConstante(
    {{"0", QStringLiteral("Normal")}, {"1", QStringLiteral("Subcontratação")}, {"2", QStringLiteral("Redespacho")},
     {"3", QStringLiteral("Redespacho Intermediário")}, {"4", QStringLiteral("Vinculado a Multimodal")}},
    false);

// Road transport is the only mode of a CT-e typed here; an imported one may carry any mode.
const QString kSqlModal = QStringLiteral(
    "SELECT '01' CODIGO, 'Rodoviário' DESCRICAO FROM DUAL\n"
    "UNION ALL SELECT '02', 'Aéreo' FROM DUAL WHERE :ORIGEM = 'I'\n"
    "UNION ALL SELECT '03', 'Aquaviário' FROM DUAL WHERE :ORIGEM = 'I'\n"
    "UNION ALL SELECT '04', 'Ferroviário' FROM DUAL WHERE :ORIGEM = 'I'\n"
    "UNION ALL SELECT '05', 'Dutoviário' FROM DUAL WHERE :ORIGEM = 'I'\n"
    "UNION ALL SELECT '06', 'Multimodal' FROM DUAL WHERE :ORIGEM = 'I'\n"
    "ORDER BY 1");

QString sqlModelos(const QString& codigos)
{
    return QStringLiteral("SELECT TO_NUMBER(CODIGO) CODIGO, CODIGO || ' - ' || DESCRICAO DESCRICAO\n"
                          "  FROM ZORVA_FIS.MODELO_DOCUMENTO_EFD\n"
                          " WHERE CODIGO IN (%1)\n"
                          " ORDER BY CODIGO")
        .arg(codigos);
}

const QString kSqlLocalEntrega = QStringLiteral(
    "SELECT 0 CODIGO, 'NOVO LOCAL ...' CIDADE, NULL CEP, NULL ENDERECO, NULL BAIRRO, NULL TELEFONE, NULL UF,\n"
    "       0 CODIGO_CLIENTE\n"
    "  FROM DUAL\n"
    "UNION ALL\n"
    "SELECT L.SEQUENCIAL_LOCAL_ENTREGA, L.CIDADE, L.CEP, L.ENDERECO, L.BAIRRO, L.TELEFONE, L.UF, L.CODIGO_CLIENTE\n"
    "  FROM ZORVA_FIN.LOCAL_ENTREGA L\n"
    "  JOIN ZORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = L.CODIGO_CLIENTE\n"
    " WHERE CL.ID_ENTIDADE = :P_ENTIDADE\n"
    " ORDER BY 1");

const QString kSqlDadosViagem = QStringLiteral(
    "SELECT V.ID_CTE_VIAGEM, V.DATA_EMISSAO DATA_VIAGEM, P.ID_CTE_PEDIDO\n"
    "  FROM ZORVA_FIS.CTE C\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VIAGEM_PEDIDO P ON P.ID_CTE = C.ID_CTE\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = P.ID_CTE_VIAGEM\n"
    " WHERE C.ID_CTE = :id_cte");

// ---- Child groups ----

struct ColunaGrade {
    const char* campo;
    const char* titulo;
    int largura;
    // The display format of an amount; its field takes it each time the list opens.
    const char* formato = nullptr;
};

// The amounts of a grid show with their formats.
void formataColunas(db::Dataset& consulta, const std::vector<ColunaGrade>& colunas)
{
    db::Dataset::Chain(consulta.AfterOpen, [colunas](db::Dataset& ds) {
        for (const ColunaGrade& coluna : colunas) {
            if (coluna.formato)
                ds.FieldByName(QLatin1String(coluna.campo)).SetDisplayFormat(QLatin1String(coluna.formato));
        }
    });
}

// A child query whose statements and row rules come with the row dialog of its group.
struct ConsultaDoDialogo {
    db::Dataset* TF_CteDetalhe::*consulta;
    db::DataSource* TF_CteDetalhe::*fonte;
    const char* nome;
    const char* fonteNome;
    std::function<void(TF_CteDetalhe& editor, db::Dataset& consulta, db::UpdateSql& atualizacao)> configura;
};

const std::vector<ConsultaDoDialogo>& consultasDosDialogos()
{
    using T = TF_CteDetalhe;
    static const std::vector<ConsultaDoDialogo> consultas = {
        {&T::Q_CteCarga, &T::DS_CteCarga, "Q_CteCarga", "DS_CteCarga",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheCarga::ConfiguraConsulta(q, u); }},
        {&T::Q_CteComplemento, &T::DS_CteComplemento, "Q_CteComplemento", "DS_CteComplemento",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheComplemento::ConfiguraConsulta(q, u); }},
        {&T::Q_CteDocumentosNFe, &T::DS_CteDocumentosNFe, "Q_CteDocumentosNFe", "DS_CteDocumentosNFe",
            [](T& editor, db::Dataset& q, db::UpdateSql& u) {
                ConfiguraConsultaDocumentosNFe(
                    q, u, {leitorCte(editor), [&editor] { editor.validaRemetenteDocumento(); }});
            }},
        {&T::Q_CteDocumentosNotaFiscal, &T::DS_CteDocumentosNotaFiscal, "Q_CteDocumentosNotaFiscal",
            "DS_CteDocumentosNotaFiscal",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheDocumento::ConfiguraConsulta(q, u); }},
        {&T::Q_CteDocumentosOutros, &T::DS_CteDocumentosOutros, "Q_CteDocumentosOutros", "DS_CteDocumentosOutros",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheDocumentoOutros::ConfiguraConsulta(q, u); }},
        {&T::Q_CteSeguro, &T::DS_CteSeguro, "Q_CteSeguro", "DS_CteSeguro",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheSeguro::ConfiguraConsulta(q, u); }},
        {&T::Q_CteServicoComponente, &T::DS_CteServicoComponente, "Q_CteServicoComponente", "DS_CteServicoComponente",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheServico::ConfiguraConsulta(q, u); }},
        {&T::Q_CteValePedagio, &T::DS_CteValePedagio, "Q_CteValePedagio", "DS_CteValePedagio",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheValePedagio::ConfiguraConsulta(q, u); }},
        {&T::Q_SubContratacao, &T::DS_SubContratacao, "Q_SubContratacao", "DS_SubContratacao",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheSubContratacao::ConfiguraConsulta(q, u); }},
        {&T::Q_CteVeiculo, &T::DS_CteVeiculo, "Q_CteVeiculo", "DS_CteVeiculo",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheVeiculo::ConfiguraConsulta(q, u); }},
        {&T::Q_CteMotorista, &T::DS_CteMotorista, "Q_CteMotorista", "DS_CteMotorista",
            [](T&, db::Dataset& q, db::UpdateSql& u) { TF_CteDetalheMotorista::ConfiguraConsulta(q, u); }},
        {&T::Q_PagamentoFrete, &T::DS_PagamentoFrete, "Q_PagamentoFrete", "DS_PagamentoFrete",
            [](T& editor, db::Dataset& q, db::UpdateSql& u) {
                ConfiguraConsultaPagamentoFrete(q, u, {leitorCte(editor)});
            }},
    };
    return consultas;
}

// A child query the editor writes itself: its select, its table, key and key sequence, and the
// columns its update writes.
struct ConsultaPropria {
    db::Dataset* TF_CteDetalhe::*consulta;
    db::DataSource* TF_CteDetalhe::*fonte;
    const char* nome;
    const char* fonteNome;
    const char* tabela;
    const char* chave;
    const char* sequencia;
    const char* colunas;
    QString sql;
};

const std::vector<ConsultaPropria>& consultasProprias()
{
    using T = TF_CteDetalhe;
    static const std::vector<ConsultaPropria> consultas = {
        {&T::Q_CteTituloReceber, &T::DS_CteTituloReceber, "Q_CteTituloReceber", "DS_CteTituloReceber",
            "ZORVA_FIS.CTE_TITULO_RECEBER", "ID_CTE_TITULO_RECEBER", "ZORVA_FIS.SQ_CTE_TITULO_RECEBER",
            "SEQUENCIAL_TITULO_RECEBER",
            QStringLiteral(
                "SELECT L.ID_CTE_TITULO_RECEBER, L.ID_CTE, T.SEQUENCIAL_ESPECIE_TITULO,\n"
                "       T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,\n"
                "       T.DATA_VENCIMENTO_ORIGINAL, T.VALOR, E.CODIGO_ESPECIE, COUNT(1) OVER () CONTADOR\n"
                "  FROM ZORVA_FIS.CTE_TITULO_RECEBER L\n"
                "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = L.SEQUENCIAL_TITULO_RECEBER\n"
                "  JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                " WHERE L.ID_CTE = :ID_CTE\n"
                " ORDER BY T.DATA_EMISSAO, T.DATA_VENCIMENTO")},
        {&T::Q_documentoAnterior, &T::DS_documentoAnterior, "Q_documentoAnterior", "DS_documentoAnterior",
            "ZORVA_FIS.CTE_DOCANTERIOR", "ID_CTE_DOCANTERIOR", "ZORVA_FIS.SQ_CTE_DOCANTERIOR", "CHAVE_ACESSO",
            QStringLiteral("SELECT D.* FROM ZORVA_FIS.CTE_DOCANTERIOR D WHERE D.ID_CTE = :ID_CTE "
                           "ORDER BY D.ID_CTE_DOCANTERIOR")},
    };
    return consultas;
}


struct GrupoDaTela {
    db::Dataset* TF_CteDetalhe::*consulta;
    db::DataSource* TF_CteDetalhe::*fonte;
    TF_DetailGrid5* (*dialogo)();
    ui::TDBGrid* TF_CteDetalhe::*grade;
    const char* gradeNome;
    std::vector<ColunaGrade> colunasGrade;
    ui::TSpeedButton* TF_CteDetalhe::*botoes[3];
    const char* botoesNomes[3];
    const char* dicas[3];
    ui::TPopupMenu* TF_CteDetalhe::*menu;
    const char* menuNome;
    bool gravaAntes[3];
    ui::TTabSheet* TF_CteDetalhe::*pagina;
};

const std::vector<GrupoDaTela>& gruposDaTela()
{
    using T = TF_CteDetalhe;
    static const std::vector<GrupoDaTela> grupos = {
        {&T::Q_CteCarga, &T::DS_CteCarga, []() -> TF_DetailGrid5* { return F_CteDetalheCarga; }, &T::grdCarga,
            "grdCarga",
            {{"CODIGO_UNIDADE_MEDIDA", "Unidade Medida", 0}, {"DESCRICAO_UNIDADE_MEDIDA", "Tipo da Unidade", 0},
                {"QUANTIDADE", "Quantidade", 0}},
            {&T::btnInserirCarga, &T::btnAlterarCarga, &T::btnExcluirCarga},
            {"btnInserirCarga", "btnAlterarCarga", "btnExcluirCarga"},
            {"Inclui Quantidades da Carga", "Altera Quantidades da Carga", "Exclui Quantidades da Carga"}, &T::ppCarga,
            "ppCarga", {true, true, true}, &T::tbsCarga},
        {&T::Q_CteServicoComponente, &T::DS_CteServicoComponente,
            []() -> TF_DetailGrid5* { return F_CteDetalheServico; }, &T::grdServicos, "grdServicos",
            {{"CODIGO_MATERIAL", "Serviço", 80}, {"DESCRICAO_TIPO_DESPESA", "Descrição", 250}, {"VALOR", "Valor", 100, "#,0.00"}},
            {&T::btnInserirServicos, &T::btnAlterarServicos, &T::btnExcluirServicos},
            {"btnInserirServicos", "btnAlterarServicos", "btnExcluirServicos"},
            {"Inclui Componente Serviços", "Altera Serviços", "Exclui Serviços"}, &T::ppComponentesPrestacao,
            "ppComponentesPrestacao", {true, true, false}, &T::tbsPrestacaoServico},
        {&T::Q_CteDocumentosNotaFiscal, &T::DS_CteDocumentosNotaFiscal,
            []() -> TF_DetailGrid5* { return F_CteDetalheDocumento; }, &T::grdDocumentosNotaFiscal,
            "grdDocumentosNotaFiscal",
            {{"SERIE", "Série", 50}, {"NUMERO", "Número", 90}, {"DATA_EMISSAO", "Data Emissão", 100},
                {"VALOR_ICMS", "Valor ICMS", 100, ",0.00"}, {"VALOR_ICMS_ST", "Valor ICMS ST", 100, ",0.00"},
                {"VALOR_TOTAL", "Valor Nota", 100, ",0.00"}},
            {&T::btnInserirNotaFiscal, &T::btnAlterarNotaFiscal, &T::btnExcluirNotaFiscal},
            {"btnInserirNotaFiscal", "btnAlterarNotaFiscal", "btnExcluirNotaFiscal"},
            {"Inclui Nota Fiscal", "Altera Nota Fiscal", "Exclui Nota Fiscal"}, &T::ppDocumentosNotaFiscal,
            "ppDocumentosNotaFiscal", {true, false, false}, &T::tbsNotaFiscal},
        {&T::Q_CteDocumentosOutros, &T::DS_CteDocumentosOutros,
            []() -> TF_DetailGrid5* { return F_CteDetalheDocumentoOutros; }, &T::grdDocumentosOutros,
            "grdDocumentosOutros",
            {{"NUMERO", "Número", 90}, {"DATA_EMISSAO", "Data Emissão", 100},
                {"DATA_PREVISAO_ENTREGA", "Previsão de Entrega", 120}, {"VALOR_TOTAL", "Valor Total", 100, ",0.00"}},
            {&T::btnInserirOutros, &T::btnEditarOutros, &T::btnExcluirOutros},
            {"btnInserirOutros", "btnEditarOutros", "btnExcluirOutros"},
            {"Inclui Declaração, Dutoviário ou Outros", "Altera Nota Fiscal", "Exclui Nota Fiscal"},
            &T::ppDocumentosDeclaracao, "ppDocumentosDeclaracao", {true, true, true}, &T::tbsOutros},
        {&T::Q_CteValePedagio, &T::DS_CteValePedagio, []() -> TF_DetailGrid5* { return F_CteDetalheValePedagio; },
            &T::grdValePedagio, "grdValePedagio",
            {{"CNPJ_FORNECEDOR", "CNPJ Fornecedor", 140}, {"NUMERO_COMPROVANTE", "Número Comprovante", 140},
                {"CNPJ_PAGAMENTO", "CNPJ Responsável pelo Pagamento", 200},
                {"VALOR_VALE_PEDAGIO", "Valor Vale Pedágio", 120, "#,0.00"}},
            {&T::btnInserirValePedagio, &T::btnAlterarValePedagio, &T::btnExcluirValePedagio},
            {"btnInserirValePedagio", "btnAlterarValePedagio", "btnExcluirValePedagio"},
            {"Inclui Vale Pedagio", "Altera o Vale Pedagio", "Exclui o Vale Pedagio"}, &T::ppValePedagio,
            "ppValePedagio", {true, false, false}, &T::tbsValePedagio},
        {&T::Q_CteSeguro, &T::DS_CteSeguro, []() -> TF_DetailGrid5* { return F_CteDetalheSeguro; }, &T::grdSeguro,
            "grdSeguro",
            {{"DESCRICAO_RESPONSAVEL", "Responsavel", 130}, {"NOME_SEGURADORA", "Seguradora", 200},
                {"NUMERO_APOLICE", "Número da Apólice", 120}, {"NUMERO_AVERBACAO", "Número da Averbação", 140},
                {"VALOR_CARGA", "Vlr. Mercadoria Averbação", 140, ",0.00"}, {"DESC_ORIGEM_AVERBACAO", "Averbação", 90},
                {"AUTORIZADO", "Autorizado", 70}, {"DATA_AUTORIZACAO", "Data Autorização", 110},
                {"USUARIO_AUTORIZACAO", "Usuário Autorização", 120}},
            {&T::btnInserirSeguro, &T::btnAlterarSeguro, &T::btnExcluirSeguro},
            {"btnInserirSeguro", "btnAlterarSeguro", "btnExcluirSeguro"},
            {"Inclui Seguro", "Altera Seguro", "Exclui Seguro"}, &T::ppSeguro, "ppSeguro", {true, true, true},
            &T::tbsSeguro},
        {&T::Q_CteDocumentosNFe, &T::DS_CteDocumentosNFe, []() -> TF_DetailGrid5* { return F_CteDetalheDocumentoNFe; },
            &T::grdDocumentosNFe, "grdDocumentosNFe",
            {{"NFE_CHAVE_ACESSO", "Chave de Acesso", 380}, {"NUMERO_NOTA_NFE", "Número NF", 90}, {"NFE_PIN", "PIN", 80},
                {"INSCRICAO_ESTADUAL", "Inscrição Estadual", 120}},
            {&T::btnInserirNfe, &T::btnAlterarNfe, &T::btnExcluirNfe},
            {"btnInserirNfe", "btnAlterarNfe", "btnExcluirNfe"}, {"Inclui NF-e", "Altera NF-e", "Exclui NF-e"},
            &T::ppDocumentosNFe, "ppDocumentosNFe", {true, true, true}, &T::tbsNfe},
        {&T::Q_SubContratacao, &T::DS_SubContratacao, []() -> TF_DetailGrid5* { return F_CteDetalheSubContratacao; },
            &T::grdSubContratacao, "grdSubContratacao",
            {{"CODIGO_ENTIDADE", "Código", 70}, {"NOME_ENTIDADE", "Sub-Contratado", 250},
                {"DESC_TIPO_DESPESA", "Tipo Despesa", 160}, {"VALOR", "Valor", 100, ",0.00"}},
            {&T::btnInserirSubContratacao, &T::btnAlterarSubContratacao, &T::btnExcluirSubContratacao},
            {"btnInserirSubContratacao", "btnAlterarSubContratacao", "btnExcluirSubContratacao"},
            {"Inserir SubContratacao", "Alterar SubContratacao", "Excluir SubContratacao"}, &T::ppSubContratacao,
            "ppSubContratacao", {true, true, true}, &T::tbsDespesaSubContratacao},
        {&T::Q_CteVeiculo, &T::DS_CteVeiculo, []() -> TF_DetailGrid5* { return F_CteDetalheVeiculo; }, &T::grdVeiculo,
            "grdVeiculo",
            {{"CODIGO_EQUIPAMENTO", "Código", 70}, {"UF", "UF", 40}, {"PLACA_VEICULO", "Placa", 80},
                {"RENAVAM", "RENAVAM", 110}, {"TARA_KG", "Tara (KG)", 80}, {"CAPACIDADE_KG", "Capacidade (KG)", 110},
                {"CAPACIDADE_M3", "Capacidade (M3)", 110}},
            {&T::btnInserirVeiculo, &T::btnAlterarVeiculo, &T::btnExcluirVeiculo},
            {"btnInserirVeiculo", "btnAlterarVeiculo", "btnExcluirVeiculo"},
            {"Inserir Veículo", "Alterar Veículo", "Excluir Veículo"}, &T::ppVeiculo, "ppVeiculo", {true, true, true},
            &T::tbsVeiculo},
        {&T::Q_CteMotorista, &T::DS_CteMotorista, []() -> TF_DetailGrid5* { return F_CteDetalheMotorista; },
            &T::grdMotorista, "grdMotorista", {{"CPF", "CPF", 120}, {"NOME", "Nome Motorista", 300}},
            {&T::btnInserirMotorista, &T::btnAlterarMotorista, &T::btnExcluirMotorista},
            {"btnInserirMotorista", "btnAlterarMotorista", "btnExcluirMotorista"},
            {"Inserir Motorista", "Alterar Motorista", "Excluir Motorista"}, &T::ppMotorista, "ppMotorista",
            {true, true, true}, &T::tbsMotorista},
    };
    return grupos;
}

// ---- Building the form ----

ui::TSpeedButton* botaoGrupo(QWidget* pai, const char* nome, const QString& texto, const char* dica)
{
    auto* botao = new ui::TSpeedButton(pai, QLatin1String(nome), texto);
    botao->setToolTip(QString::fromUtf8(dica));
    return botao;
}

ui::TTabSheet* pagina(ui::TPageControl* controle, const char* nome, const char* titulo)
{
    return new ui::TTabSheet(controle, QLatin1String(nome), QString::fromUtf8(titulo));
}

// A page control filling its parent.
ui::TPageControl* paginas(QWidget* pai, const char* nome)
{
    auto* controle = new ui::TPageControl(pai, QLatin1String(nome));
    auto* coluna = qobject_cast<QVBoxLayout*>(pai->layout());
    if (!coluna)
        coluna = new QVBoxLayout(pai);
    coluna->addWidget(controle, 1);
    return controle;
}

} // namespace

void registraCteDetalhe()
{
    // The editor has no owner: the console that holds it frees it.
    ServicoTela<EditorCte>::Registra([](QWidget*) -> std::unique_ptr<EditorCte> {
        return std::make_unique<TF_CteDetalhe>();
    });
}

// ---- Construction ----

TF_CteDetalhe::TF_CteDetalhe(QWidget* owner) : TF_DetailGrid5(owner, QStringLiteral("F_CteDetalhe"))
{
    setCaption(kCaption);
    b_Fechar = AddToolButton(*ToolBar1, QStringLiteral("b_Fechar"), QStringLiteral("Liberar Emissão"),
                             QStringLiteral("Validar os dados e Liberar o CTe para Emissão"));
    pnlPrincipal = new ui::TPanel(this, QStringLiteral("pnlPrincipal"));
    FormColumn(*this).addWidget(pnlPrincipal, 1);
    criaConsultas();
    criaPaginas();
    criaCabecalho();
    criaPaginasFinalidade();
    criaParticipantes();
    criaServicosImpostos();
    criaTransporte();
    criaObservacoes();
    criaGrupos();
    ligaEventos();
    resize(1000, 700);
    edtEmitente->setFocus(Qt::OtherFocusReason);
    FormCreate(this);
}

TF_CteDetalhe::~TF_CteDetalhe()
{
    FormDestroy(this);
}

ui::TDBLookupComboBox* TF_CteDetalhe::listaCte(QWidget* pai, const char* nome, const char* campo, db::Dataset* lista)
{
    auto* fonte = new db::DataSource(this);
    fonte->setObjectName(QStringLiteral("DS_") + lista->objectName().mid(2));
    fonte->SetDataSet(lista);
    auto* combo = campoCte<ui::TDBLookupComboBox>(pai, nome, campo);
    combo->setListSource(fonte);
    combo->setKeyField(QStringLiteral("CODIGO"));
    combo->setListField(QStringLiteral("DESCRICAO"));
    return combo;
}

ui::TDBRadioGroup* TF_CteDetalhe::gruposCte(QWidget* pai, const char* nome, const char* campo,
                                            const QStringList& itens)
{
    auto* grupo = campoCte<ui::TDBRadioGroup>(pai, nome, campo);
    QStringList valores;
    for (int i = 0; i < itens.size(); ++i)
        valores << QString::number(i);
    grupo->setItems(itens);
    grupo->setValues(valores);
    return grupo;
}

void TF_CteDetalhe::criaConsultas()
{
    const auto consulta = [this](const char* nome, const QString& sql) {
        return CriaConsultaTela(this, QLatin1String(nome), sql);
    };
    Q_FormaPagamento = consulta("Q_FormaPagamento", kSqlFormaPagamento);
    Q_Modal = consulta("Q_Modal", kSqlModal);
    Q_Finalidade = consulta("Q_Finalidade", kSqlFinalidade);
    Q_TipoServico = consulta("Q_TipoServico", kSqlTipoServico);
    Q_ModeloDocumentoTomador = consulta("Q_ModeloDocumentoTomador", sqlModelos(QStringLiteral("'55', '04', '01'")));
    Q_ModeloDocumento = consulta("Q_ModeloDocumento", sqlModelos(QStringLiteral("'99', '55', '10', '04', '01', '00'")));
    const std::pair<db::Dataset**, const char*> locais[] = {
        {&Q_LocalEntregaREM, "Q_LocalEntregaREM"}, {&Q_LocalEntregaDEST, "Q_LocalEntregaDEST"},
        {&Q_LocalEntregaTOM, "Q_LocalEntregaTOM"}, {&Q_LocalEntregaREC, "Q_LocalEntregaREC"},
        {&Q_LocalEntregaEXP, "Q_LocalEntregaEXP"}};
    for (const auto& [membro, nome] : locais)
        *membro = consulta(nome, kSqlLocalEntrega);
    Q_DadosViagem = consulta("Q_DadosViagem", kSqlDadosViagem);
    criaConsultaChaveAcesso();

    const auto grupo = [this](db::Dataset* TF_CteDetalhe::*membro, db::DataSource* TF_CteDetalhe::*fonteMembro,
                              const char* nome, const char* fonteNome) {
        auto* q = new db::Dataset(this);
        q->setObjectName(QLatin1String(nome));
        auto* atualizacao = new db::UpdateSql(q);
        atualizacao->setObjectName(QStringLiteral("UPD_") + QLatin1String(nome).mid(2));
        auto* fonte = new db::DataSource(this);
        fonte->setObjectName(QLatin1String(fonteNome));
        fonte->SetDataSet(q);
        this->*membro = q;
        this->*fonteMembro = fonte;
        return std::pair{q, atualizacao};
    };
    for (const ConsultaDoDialogo& d : consultasDosDialogos()) {
        const auto [q, atualizacao] = grupo(d.consulta, d.fonte, d.nome, d.fonteNome);
        d.configura(*this, *q, *atualizacao);
    }
    for (const ConsultaPropria& d : consultasProprias()) {
        const auto [q, atualizacao] = grupo(d.consulta, d.fonte, d.nome, d.fonteNome);
        const QString chave = QLatin1String(d.chave);
        DefineGrupo(*q, *atualizacao,
                    EscritaPorChave(d.sql.split(u'\n'), QLatin1String(d.tabela), chave,
                                    QString::fromLatin1(d.colunas).split(u' ')));
        q->AfterInsert = [this, chave, sequencia = QLatin1String(d.sequencia)](db::Dataset& linha) {
            ChavesNovaLinha(linha, Cte(), chave, sequencia);
        };
    }
}

void TF_CteDetalhe::criaPaginas()
{
    pcPrincipal = paginas(pnlPrincipal, "pcPrincipal");
    tbsDados = pagina(pcPrincipal, "tbsDados", "Dados");
    tbsRementente = pagina(pcPrincipal, "tbsRementente", "Remetente");
    tbsDestinatario = pagina(pcPrincipal, "tbsDestinatario", "Destinatário");
    tbsxpedidor = pagina(pcPrincipal, "tbsxpedidor", "Expedidor");
    tbsRecebedor = pagina(pcPrincipal, "tbsRecebedor", "Recebedor");
    tbsTomador = pagina(pcPrincipal, "tbsTomador", "Tomador");
    tbsServicosImpostos = pagina(pcPrincipal, "tbsServicosImpostos", "Serviços e Impostos");
    TabSheetCobranca = pagina(pcPrincipal, "TabSheetCobranca", "Cobrança");
    tbsTransporte = pagina(pcPrincipal, "tbsTransporte", "Transporte");
    tbsObservacao = pagina(pcPrincipal, "tbsObservacao", "Observação");

    pcDados = paginas(tbsDados, "pcDados");
    tbsGeral = pagina(pcDados, "tbsGeral", "Geral");
    tbsCteNormal = pagina(pcDados, "tbsCteNormal", "Ct-e Normal");
    tbsCteComplementoValores = pagina(pcDados, "tbsCteComplementoValores", "Ct-e Complemento Valores");
    tbsCteAnulacaoValores = pagina(pcDados, "tbsCteAnulacaoValores", "Ct-e Anulação Valores");
    tabSheetDocAnterior = pagina(pcDados, "tabSheetDocAnterior", "Documentos de Transporte Anterior");
    pcCteNormal = paginas(tbsCteNormal, "pcCteNormal");
    tbsCarga = pagina(pcCteNormal, "tbsCarga", "Carga");
    tbsSeguro = pagina(pcCteNormal, "tbsSeguro", "Seguro");
    tbsCteSubstituicao = pagina(pcCteNormal, "tbsCteSubstituicao", "CT-e Substituição");

    pcRementente = paginas(tbsRementente, "pcRementente");
    tbsDadosRementente = pagina(pcRementente, "tbsDadosRementente", "Remetente");
    tbsDocumentos = pagina(pcRementente, "tbsDocumentos", "Documentos");
    lcbModeloDocumento = listaCte(tbsDocumentos, "lcbModeloDocumento", "REMETENTE_MODELO_DOCUMENTO", Q_ModeloDocumento);
    linha(tbsDocumentos, QStringLiteral("Modelo Documento"), {lcbModeloDocumento});
    pcDocumentos = paginas(tbsDocumentos, "pcDocumentos");
    tbsNfe = pagina(pcDocumentos, "tbsNfe", "NF-e");
    tbsNotaFiscal = pagina(pcDocumentos, "tbsNotaFiscal", "Nota Fiscal ou Nota Produtor");
    tbsOutros = pagina(pcDocumentos, "tbsOutros", "Declaração, Dutoviário ou Outros");

    pcDestinatario = paginas(tbsDestinatario, "pcDestinatario");
    tbsDadosDestinatario = pagina(pcDestinatario, "tbsDadosDestinatario", "Destinatário");
    tbsLocalEntregaDestinatario = pagina(pcDestinatario, "tbsLocalEntregaDestinatario",
                                         "Local Entrega Diferente Endereço Destinatário");

    pgcServicosImpostos = paginas(tbsServicosImpostos, "pgcServicosImpostos");
    tbsPrestacaoServico = pagina(pgcServicosImpostos, "tbsPrestacaoServico", "Serviços");
    tbsImpostosGeral = pagina(pgcServicosImpostos, "tbsImpostosGeral", "Impostos");
    pgcImpostos = paginas(tbsImpostosGeral, "pgcImpostos");
    tbsICMS = pagina(pgcImpostos, "tbsICMS", "ICMS");
    tbsPisCofins = pagina(pgcImpostos, "tbsPisCofins", "PIS/COFINS");
    tbDifal = pagina(pgcImpostos, "tbDifal", "DIFAL");

    pcTransporte = paginas(tbsTransporte, "pcTransporte");
    tbsTransporteGeral = pagina(pcTransporte, "tbsTransporteGeral", "Geral");
    tbsValePedagio = pagina(pcTransporte, "tbsValePedagio", "Vale Pedagio");
    tbsDespesaSubContratacao = pagina(pcTransporte, "tbsDespesaSubContratacao", "Despesas com Sub-Contratação");
    TBS_PagamentoFrete = pagina(pcTransporte, "TBS_PagamentoFrete", "Pagamento de Frete");
}

void TF_CteDetalhe::criaCabecalho()
{
    QWidget* p = tbsGeral;
    lcbEmpresa = campoCte<ui::TDBLookupComboBox>(p, "lcbEmpresa", "CODIGO_EMPRESA");
    lcbEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    lcbEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    lcbEmpresa->setEnabled(false);
    linha(p, QStringLiteral("Empresa"), {lcbEmpresa});

    edtEmitente = campoCte<ui::TDBEdit>(p, "edtEmitente", "EMITENTE_CODIGO_ENTIDADE");
    btnPesquisaEntidade = botaoPesquisa(p, "btnPesquisaEntidade");
    txtEmitenteRazaoSocial = campoCte<ui::TDBText>(p, "txtEmitenteRazaoSocial", "EMITENTE_RAZAO_SOCIAL");
    linha(p, QStringLiteral("Emitente"), {edtEmitente, btnPesquisaEntidade, txtEmitenteRazaoSocial});

    edtCodigoCategoria = campoCte<ui::TDBEdit>(p, "edtCodigoCategoria", "ID_CATEGORIA_CTE");
    btnPesquisaCategoria = botaoPesquisa(p, "btnPesquisaCategoria");
    txtDescCategoria = campoCte<ui::TDBText>(p, "txtDescCategoria", "DESC_CATEGORIA_CTE");
    linha(p, QStringLiteral("Categoria"), {edtCodigoCategoria, btnPesquisaCategoria, txtDescCategoria});

    dbeEspecie = campoCte<ui::TDBEdit>(p, "dbeEspecie", "ESPECIE");
    dbeSerieNota = campoCte<ui::TDBEdit>(p, "dbeSerieNota", "SERIE");
    dbeNumeroDocumento = campoCte<ui::TDBEdit>(p, "dbeNumeroDocumento", "NUMERO_DOCUMENTO");
    for (ui::TDBEdit* numeracao : {dbeEspecie, dbeSerieNota, dbeNumeroDocumento})
        somenteLeitura(numeracao);
    edtDataEmissao = campoCte<ui::TcxDBDateEdit>(p, "edtDataEmissao", "DATA_EMISSAO");
    edtDataSaida = campoCte<ui::TcxDBDateEdit>(p, "edtDataSaida", "DATA_SAIDA");
    linha(p, QStringLiteral("Espécie"), {dbeEspecie, new ui::TLabel(p, {}, QStringLiteral("Série")), dbeSerieNota,
                                         new ui::TLabel(p, {}, QStringLiteral("Número")), dbeNumeroDocumento,
                                         new ui::TLabel(p, {}, QStringLiteral("Emissão")), edtDataEmissao,
                                         new ui::TLabel(p, {}, QStringLiteral("Saída")), edtDataSaida});

    dbeTipoServico = listaCte(p, "dbeTipoServico", "TIPO_SERVICO", Q_TipoServico);
    dbeFinalidadeEmissao = listaCte(p, "dbeFinalidadeEmissao", "TIPO_CTE", Q_Finalidade);
    dbeTipoServico->Tag = 1;
    dbeFinalidadeEmissao->Tag = 1;
    linha(p, QStringLiteral("Tipo Serviço"),
        {dbeTipoServico, new ui::TLabel(p, {}, QStringLiteral("Finalidade Emissão")), dbeFinalidadeEmissao});
    lcbFormaPagamento = listaCte(p, "lcbFormaPagamento", "FORMA_PAGAMENTO", Q_FormaPagamento);
    lcbModal = listaCte(p, "lcbModal", "MODAL", Q_Modal);
    linha(p, QStringLiteral("Forma Pagamento"), {lcbFormaPagamento, new ui::TLabel(p, {}, QStringLiteral("Modal")),
                                                lcbModal});

    dbeChaveAcesso = campoCte<ui::TDBEdit>(p, "dbeChaveAcesso", "CHAVE_ACESSO");
    linha(p, QStringLiteral("Chave Acesso"), {dbeChaveAcesso});
    lblChaveAcessoReferenciada = new ui::TLabel(p, QStringLiteral("lblChaveAcessoReferenciada"),
                                                QStringLiteral("Chave Acesso CT-e Referenciado"));
    dbeChaveAcessoReferenciada = campoCte<ui::TDBEdit>(p, "dbeChaveAcessoReferenciada", "CHAVE_ACESSO_REFERENCIADO");
    linha(p, {}, {lblChaveAcessoReferenciada, dbeChaveAcessoReferenciada});
    criaLocais(p);
    linhas(p).addStretch();
}

void TF_CteDetalhe::criaLocais(QWidget* p)
{
    const auto local = [&](const char* titulo, const char* codigo, const char* campo, const char* botao,
                           const char* nome, const char* campoNome, const char* uf, const char* campoUf) {
        auto* edit = campoCte<ui::TDBEdit>(p, codigo, campo);
        auto* pesquisa = botaoPesquisa(p, botao);
        auto* cidade = campoCte<ui::TDBText>(p, nome, campoNome);
        auto* estado = campoCte<ui::TDBText>(p, uf, campoUf);
        linha(p, QString::fromUtf8(titulo), {edit, pesquisa, cidade, estado});
        return std::tuple{edit, pesquisa, cidade, estado};
    };
    std::tie(dbeLocalEmissaoCidade, btnLocalEmissao, txtLocalEmissaoCidade, txtLocalEmissaoUF) =
        local("Local de Emissão", "dbeLocalEmissaoCidade", "CIDADE_LOCAL_EMISSAO_CODIGO", "btnLocalEmissao",
              "txtLocalEmissaoCidade", "CIDADE_LOCAL_EMISSAO_DESC", "txtLocalEmissaoUF", "CIDADE_LOCAL_EMISSAO_UF");
    std::tie(dbeLocalInicioPrestacaoCidade, btnLocalInicioPrestacao, txtLocalInicioPrestacaoCidade,
             txtLocalInicioPrestacaoUF) =
        local("Local Início da Prestação", "dbeLocalInicioPrestacaoCidade", "CIDADE_INICIO_PRESTACAO_CODIGO",
              "btnLocalInicioPrestacao", "txtLocalInicioPrestacaoCidade", "CIDADE_INICIO_PRESTACAO_DESC",
              "txtLocalInicioPrestacaoUF", "CIDADE_INICIO_PRESTACAO_UF");
    std::tie(dbeLocalFinalPrestacaoCidFINade, btnLocalFinalPrestacao, txtLocalFinalPrestacaoCidade,
             txtLocalFinalPrestacaoUF) =
        local("Local Final da Prestação", "dbeLocalFinalPrestacaoCidFINade", "CIDADE_FINAL_PRESTACAO_CODIGO",
              "btnLocalFinalPrestacao", "txtLocalFinalPrestacaoCidade", "CIDADE_FINAL_PRESTACAO_DESC",
              "txtLocalFinalPrestacaoUF", "CIDADE_FINAL_PRESTACAO_UF");

    pnlRota = new ui::TPanel(p, QStringLiteral("pnlRota"));
    edtRota = campoCte<ui::TDBEdit>(pnlRota, "edtRota", "ID_ROTA_TRANSPORTADORA");
    btnRota = botaoPesquisa(pnlRota, "btnRota");
    btnNovaRota = new ui::TSpeedButton(pnlRota, QStringLiteral("btnNovaRota"), QStringLiteral("Incluir Nova Rota"));
    txtDescricaoRota = campoCte<ui::TDBText>(pnlRota, "txtDescricaoRota", "DESCRICAO_ROTA");
    edtDistanciaRota = campoCte<ui::TDBEdit>(pnlRota, "edtDistanciaRota", "DISTANCIA_ROTA");
    somenteLeitura(edtDistanciaRota);
    edtDistanciaRota->Tag = 1;
    linha(pnlRota, QStringLiteral("Rota"), {edtRota, btnRota, btnNovaRota, txtDescricaoRota,
                                           new ui::TLabel(pnlRota, {}, QStringLiteral("Distância (Km)")),
                                           edtDistanciaRota});
    linhas(p).addWidget(pnlRota);
}

void TF_CteDetalhe::criaPaginasFinalidade()
{
    edtValorTotalCarga = campoCte<ui::TcxDBCalcEdit>(tbsCarga, "edtValorTotalCarga", "VALOR_TOTAL_CARGA");
    edtProdutoPredominante = campoCte<ui::TDBEdit>(tbsCarga, "edtProdutoPredominante", "PRODUTO_PREDOMINANTE");
    edtProdutoPredominante->setCharCase(ui::ecUpperCase);
    linha(tbsCarga, QStringLiteral("Valor Carga"),
        {edtValorTotalCarga, new ui::TLabel(tbsCarga, {}, QStringLiteral("Produto Predominante")),
            edtProdutoPredominante});

    DBEdit100 = campoCte<ui::TDBEdit>(tbsCteComplementoValores, "DBEdit100", "CHAVE_ACESSO_COMPLEMENTO");
    linha(tbsCteComplementoValores, QStringLiteral("Chave Acesso CT-e a ser Complementado"), {DBEdit100});
    linhas(tbsCteComplementoValores).addStretch();

    QWidget* anulacao = tbsCteAnulacaoValores;
    dbeChaveAcessoAnulado = campoCte<ui::TDBEdit>(anulacao, "dbeChaveAcessoAnulado", "CTEANU_CH_ACESSO_ANULADA");
    edtDataDeclaracaoNaoContribuinte =
        campoCte<ui::TcxDBDateEdit>(anulacao, "edtDataDeclaracaoNaoContribuinte", "CTEANU_DATA_DECLARA_NAO_ICMS");
    linha(anulacao, QStringLiteral("Chave Acesso CT-e a ser Anulado"), {dbeChaveAcessoAnulado});
    linha(anulacao, QStringLiteral("Data Emissão Declaração do Tomador Não Contribuinte  ICMS"),
          {edtDataDeclaracaoNaoContribuinte});
    linhas(anulacao).addStretch();

    pnlCteSubstituicao = new ui::TPanel(tbsCteSubstituicao, QStringLiteral("pnlCteSubstituicao"));
    linhas(tbsCteSubstituicao).addWidget(pnlCteSubstituicao);
    QWidget* s = pnlCteSubstituicao;
    dbeChaveAcessoSubstituido = campoCte<ui::TDBEdit>(s, "dbeChaveAcessoSubstituido", "CTESUB_CH_ACESSO_CTE_ORIGINAL");
    linha(s, QStringLiteral("Chave Acesso CT-e a ser Substituído (Original)"), {dbeChaveAcessoSubstituido});
    rdbTomadorContribuinte = new ui::TRadioButton(s, QStringLiteral("rdbTomadorContribuinte"),
                                                  QStringLiteral("Tomador é Contribuinte ICMS"));
    linha(s, {}, {rdbTomadorContribuinte});
    grpTomadorContribuinte = new ui::TGroupBox(s, QStringLiteral("grpTomadorContribuinte"));
    QWidget* g = grpTomadorContribuinte;
    rdbChaveAcessoCteTomador = new ui::TRadioButton(g, QStringLiteral("rdbChaveAcessoCteTomador"),
                                                    QStringLiteral("Chave Acesso CT-e Emitido pelo Tomador"));
    dbeChaveAcessoCteEmitidoTomador
        = campoCte<ui::TDBEdit>(g, "dbeChaveAcessoCteEmitidoTomador", "CTESUB_CH_ACESSO_CTE");
    rdbChaveAcessoNfeTomador = new ui::TRadioButton(g, QStringLiteral("rdbChaveAcessoNfeTomador"),
                                                    QStringLiteral("Chave Acesso NF-e Emitido pelo Tomador"));
    dbeChaveAcessoNfeEmitidoTomador
        = campoCte<ui::TDBEdit>(g, "dbeChaveAcessoNfeEmitidoTomador", "CTESUB_CH_ACESSO_NFE");
    rdbInfNfeCteTomador = new ui::TRadioButton(g, QStringLiteral("rdbInfNfeCteTomador"),
                                               QStringLiteral("Informação NF ou CT Emitido pelo Tomador"));
    linha(g, {}, {rdbChaveAcessoCteTomador, dbeChaveAcessoCteEmitidoTomador});
    linha(g, {}, {rdbChaveAcessoNfeTomador, dbeChaveAcessoNfeEmitidoTomador});
    linha(g, {}, {rdbInfNfeCteTomador});
    grpInformacaoSubstuicaoTomador = new ui::TGroupBox(g, QStringLiteral("grpInformacaoSubstuicaoTomador"));
    dbeModeloSubstiuicao = listaCte(grpInformacaoSubstuicaoTomador, "dbeModeloSubstiuicao", "CTESUB_MODELO_DOCUMENTO",
                                    Q_ModeloDocumentoTomador);
    QWidget* papel = grpInformacaoSubstuicaoTomador;
    dbeCNPJEmitente = campoCte<ui::TDBEdit>(papel, "dbeCNPJEmitente", "CTESUB_CNPJ");
    dbeCTESUBSERIE = campoCte<ui::TDBEdit>(papel, "dbeCTESUBSERIE", "CTESUB_SERIE");
    dbeCTESUBSUBSERIE = campoCte<ui::TDBEdit>(papel, "dbeCTESUBSUBSERIE", "CTESUB_SUBSERIE");
    dbeCTESUBNUMERODOCUMENTO = campoCte<ui::TDBEdit>(papel, "dbeCTESUBNUMERODOCUMENTO", "CTESUB_NUMERO_DOCUMENTO");
    dbeValorTomador = campoCte<ui::TcxDBCalcEdit>(papel, "dbeValorTomador", "CTESUB_VALOR_DOCUMENTO");
    dbeCTESUBDATAEMISSAO = campoCte<ui::TcxDBDateEdit>(papel, "dbeCTESUBDATAEMISSAO", "CTESUB_DATA_EMISSAO");
    linha(papel, QStringLiteral("CNPJ do Emitente"), {dbeCNPJEmitente});
    linha(papel, QStringLiteral("Modelo"), {dbeModeloSubstiuicao});
    linha(papel, QStringLiteral("Série"), {dbeCTESUBSERIE});
    linha(papel, QStringLiteral("Sub-Série"), {dbeCTESUBSUBSERIE});
    linha(papel, QStringLiteral("Número"), {dbeCTESUBNUMERODOCUMENTO});
    linha(papel, QStringLiteral("Valor"), {dbeValorTomador});
    linha(papel, QStringLiteral("Data de Emissão"), {dbeCTESUBDATAEMISSAO});
    linhas(g).addWidget(grpInformacaoSubstuicaoTomador);
    linhas(s).addWidget(grpTomadorContribuinte);
    rdbTomadorNaoContribuinte = new ui::TRadioButton(s, QStringLiteral("rdbTomadorNaoContribuinte"),
                                                     QStringLiteral("Tomador Não é Contribuinte ICMS"));
    linha(s, {}, {rdbTomadorNaoContribuinte});
    grpTomadorNaoContribuinte = new ui::TGroupBox(s, QStringLiteral("grpTomadorNaoContribuinte"));
    dbeChaveAcessoCteAnulacao = campoCte<ui::TDBEdit>(grpTomadorNaoContribuinte, "dbeChaveAcessoCteAnulacao",
                                                      "CTESUB_CH_ACESSO_ANULACAO");
    linha(grpTomadorNaoContribuinte, QStringLiteral("Chave Acesso CT-e de Anulação"), {dbeChaveAcessoCteAnulacao});
    linhas(s).addWidget(grpTomadorNaoContribuinte);

    rdgEmissorDocAnterior = gruposCte(tabSheetDocAnterior, "rdgEmissorDocAnterior", "EMISSOR_DOC_ANTERIOR_PAPEL",
                                      {QStringLiteral("Remetente"), QStringLiteral("Expedidor"),
                                       QStringLiteral("Recebedor"), QStringLiteral("Destinatário"),
                                       QStringLiteral("Outros")});
    rdgEmissorDocAnterior->setTitle(QStringLiteral("Emissor Documento Anterior"));
    linhas(tabSheetDocAnterior).addWidget(rdgEmissorDocAnterior);
}

namespace {

// The controls of one party's tab.
struct DefinicaoParte {
    const char* parte;        // the party's word in the names of its address edits
    const char* codigo;
    const char* campoCodigo;
    const char* pesquisa;
    const char* nome;
    const char* campoNome;
    const char* tipo;
    const char* campoTipo;
    const char* painel;
    const char* rotulo;
    const char* edtLocal;
    const char* btnLocal;
    const char* prefixo;      // of the party's address columns
    const char* rua;          // LOGRADOURO or ENDERECO
    const char* cep;
    const char* numero;
    bool somenteLeitura;      // address edits the user does not type in
    const char* painelLocalEntrega;
    const char* localEntrega;
    const char* btnCep;
};

struct ControlesParte {
    ui::TDBEdit* codigo;
    ui::TSpeedButton* pesquisa;
    ui::TDBText* nome;
    ui::TDBRadioGroup* tipo;
    ui::TPanel* painel;
    ui::TLabel* rotulo;
    ui::TDBEdit* local;
    ui::TSpeedButton* pesquisaLocal;
    ui::TPanel* painelLocalEntrega;
    ui::TDBLookupComboBox* localEntrega;
    ui::TSpeedButton* btnCep;
    ui::TGroupBox* endereco;
    ui::TDBEdit* cep;
    ui::TDBEdit* numero;
};

const DefinicaoParte kRemetente = {
    "Remetente", "edtRemetenteEntidade", "REM_CODIGO_ENTIDADE", "btnPesquisaRemetenteEntidade",
    "txtRemetenteRazaoSocial", "NOME_REMETENTE_ENT", "rgRementeTipoEndereco", "REMETENTE_TIPO_ENDERECO",
    "pnlRemetenteLocalPropriedade", "lblRemetenteLocalPropriedade", "edtRemetenteLocalPropriedade",
    "btnPesquisaRemetenteLocalPropriedade", "REMETENTE_", "LOGRADOURO", "edtRemetenteCep", "edtRemetenteNumero", false,
    "pnlLocalEntregaREM", "DBLookupComboBox1", "btnCEP"};
const DefinicaoParte kDestinatario = {
    "Destinatario", "edtDestinatarioEntidade", "DEST_CODIGO_ENTIDADE", "btnPesquisaDestinatarioEntidade",
    "txtDestinarioRazaoSocial", "NOME_DESTINATARIO_ENT", "rdgDestinatarioEndTipo", "DESTINATARIO_TIPO_ENDERECO",
    "pnlDestinatarioLocalPropriedade", "lblDestinatarioLocalPropriedade", "edtDestinatarioLocalPropriedade",
    "btnPesquisaDestinatarioLocalPropriedade", "DESTINATARIO_", "LOGRADOURO", "edtDestinatarioCep",
    "edtDestinatarioNumero", true, "pnlLocalEntregaDEST", "DBLookupComboBox2", "btnCepDest"};
const DefinicaoParte kExpedidor = {
    "Expedidor", "edtExpedidorEntidade", "EXPEDIDOR_CODIGO_ENTIDADE", "btnPesquisaExpedidor",
    "txtRazaoSocialExpedidor", "EXPEDIDOR_RAZAO_SOCIAL", "cxDBRadioGroup2", "EXPEDIDOR_TIPO_ENDERECO", "Panel10",
    "Label12", "DBEdit2", "SpeedButton2", "EXPEDIDOR_", "ENDERECO", "edtExpedidorCEP", "edtExpedidorNumero", true,
    "pnlLocalEntregaEXP", "DBLookupComboBox5", "btnCepExp"};
const DefinicaoParte kRecebedor = {
    "Recebedor", "edtRecebedorEntidade", "RECEBEDOR_CODIGO_ENTIDADE", "btnPesquisaRecebdor",
    "txtRazaoSocialRecebedor", "RECEBEDOR_RAZAO_SOCIAL", "rdgRecebedorEndTipo", "RECEBEDOR_TIPO_ENDERECO",
    "pnlRecebedorLocalPropriedade", "lblRecebedorLocalPropriedade", "edtRecebedorLocalPropriedade", "SpeedButton1",
    "RECEBEDOR_", "ENDERECO", "edtRecebedorCEP", "edtRecebedorNumero", true, "pnlLocalEntregaRecebedor",
    "DBLookupComboBox4", "btnCepRec"};
const DefinicaoParte kTomador = {
    "Tomador", "edtTomadorEntidade", "TOMADOR_CODIGO_ENTIDADE", "btnPesquisaTomadorEntidade", "txtTomadorEntidade",
    "NOME_TOMADOR_ENT", "rdgTomadorEndTipo", "TOMADOR_TIPO_ENDERECO", "pnlTomadorEndLocal",
    "lblTomadorLocalPropriedade", "edtTomadorLocalPropriedade", "btnPesquisaTomadorLocalPropriedade", "TOMADOR_",
    "LOGRADOURO", "edtTomadorCep", "edtTomadorNumero", true, "pnlLocalEntregaTOM", "DBLookupComboBox3", "btnCepTom"};

} // namespace

void TF_CteDetalhe::criaParticipantes()
{
    const auto parte = [this](QWidget* p, const DefinicaoParte& d, db::Dataset* locais) {
        ControlesParte c{};
        c.codigo = campoCte<ui::TDBEdit>(p, d.codigo, d.campoCodigo);
        c.pesquisa = botaoPesquisa(p, d.pesquisa);
        c.nome = campoCte<ui::TDBText>(p, d.nome, d.campoNome);
        linha(p, QStringLiteral("Entidade"), {c.codigo, c.pesquisa, c.nome});
        c.tipo = gruposCte(p, d.tipo, d.campoTipo, {QStringLiteral("Principal"), QStringLiteral("Local Entrega"),
                                                    QStringLiteral("Propriedade Rural")});
        c.tipo->setTitle(QStringLiteral("Tipo Endereço"));
        linhas(p).addWidget(c.tipo);
        // The place's code edit gets its data field from the address type chosen.
        c.painel = new ui::TPanel(p, QLatin1String(d.painel));
        c.rotulo = new ui::TLabel(c.painel, QLatin1String(d.rotulo), QStringLiteral("Local ou Propriedade"));
        c.local = campoCte<ui::TDBEdit>(c.painel, d.edtLocal, "");
        c.pesquisaLocal = botaoPesquisa(c.painel, d.btnLocal);
        linha(c.painel, {}, {c.rotulo, c.local, c.pesquisaLocal});
        linhas(p).addWidget(c.painel);
        c.painelLocalEntrega = new ui::TPanel(p, QLatin1String(d.painelLocalEntrega));
        c.localEntrega = listaCte(c.painelLocalEntrega, d.localEntrega,
                                  (QLatin1String(d.prefixo) + QStringLiteral("ID_LOCAL_ENTREGA")).toLatin1().constData(),
                                  locais);
        c.localEntrega->setListField(QStringLiteral("CIDADE"));
        c.localEntrega->setMaxVisibleItems(8);
        linha(c.painelLocalEntrega, QStringLiteral("Local Entrega"), {c.localEntrega});
        c.painelLocalEntrega->hide();
        linhas(p).addWidget(c.painelLocalEntrega);

        c.endereco
            = new ui::TGroupBox(p, QStringLiteral("grpEndereco") + QLatin1String(d.parte), QStringLiteral("Endereço"));
        const QString prefixo = QLatin1String(d.prefixo);
        const auto endereco = [&](const QString& nome, const QString& coluna) {
            auto* edit = campoCte<ui::TDBEdit>(
                c.endereco, nome.toLatin1().constData(), (prefixo + coluna).toLatin1().constData());
            edit->Tag = 1;
            edit->setColor(ui::clMenu);
            edit->setReadOnly(d.somenteLeitura);
            return edit;
        };
        const QString nomeParte = QLatin1String(d.parte);
        c.cep = endereco(QLatin1String(d.cep), QStringLiteral("CEP"));
        c.btnCep = botaoPesquisa(c.endereco, d.btnCep);
        c.btnCep->hide();
        auto* rua = endereco(QStringLiteral("edt") + nomeParte + QStringLiteral("Endereco"), QLatin1String(d.rua));
        c.numero = endereco(QLatin1String(d.numero), QStringLiteral("NUMERO"));
        auto* bairro = endereco(QStringLiteral("edt") + nomeParte + QStringLiteral("Bairro"), QStringLiteral("BAIRRO"));
        auto* cidade = endereco(QStringLiteral("edt") + nomeParte + QStringLiteral("Cidade"), QStringLiteral("CIDADE"));
        auto* uf = endereco(QStringLiteral("edt") + nomeParte + QStringLiteral("UF"), QStringLiteral("UF"));
        auto* pais = endereco(QStringLiteral("edt") + nomeParte + QStringLiteral("Pais"), QStringLiteral("PAIS"));
        linha(c.endereco, QStringLiteral("CEP"),
            {c.cep, c.btnCep, new ui::TLabel(c.endereco, {}, QStringLiteral("Endereço")), rua,
                new ui::TLabel(c.endereco, {}, QStringLiteral("Número")), c.numero});
        linha(c.endereco, QStringLiteral("Bairro"),
            {bairro, new ui::TLabel(c.endereco, {}, QStringLiteral("Cidade")), cidade,
                new ui::TLabel(c.endereco, {}, QStringLiteral("UF")), uf,
                new ui::TLabel(c.endereco, {}, QStringLiteral("País")), pais});
        linhas(p).addWidget(c.endereco);
        return c;
    };
    const auto cnd = [this](QWidget* p, const char* nome, const char* campo) {
        auto* caixa = campoCte<ui::TDBCheckBox>(p, nome, campo);
        caixa->setText(QStringLiteral("Desativar validação CND"));
        caixa->setValueChecked(QStringLiteral("1"));
        caixa->setValueUnchecked(QStringLiteral("0"));
        caixa->hide();
        linhas(p).addWidget(caixa);
        return caixa;
    };

    const ControlesParte rem = parte(tbsDadosRementente, kRemetente, Q_LocalEntregaREM);
    std::tie(edtRemetenteEntidade, btnPesquisaRemetenteEntidade, txtRemetenteRazaoSocial, rgRementeTipoEndereco,
             pnlRemetenteLocalPropriedade) = std::tuple{rem.codigo, rem.pesquisa, rem.nome, rem.tipo, rem.painel};
    std::tie(grpEnderecoRemetente, edtRemetenteCep, edtRemetenteNumero) = std::tuple{rem.endereco, rem.cep, rem.numero};
    std::tie(lblRemetenteLocalPropriedade, edtRemetenteLocalPropriedade, btnPesquisaRemetenteLocalPropriedade,
             pnlLocalEntregaREM, DBLookupComboBox1, btnCEP)
        = std::tuple{rem.rotulo, rem.local, rem.pesquisaLocal, rem.painelLocalEntrega, rem.localEntrega, rem.btnCep};
    chkDesativarValidacaoCndRemetente = cnd(tbsDadosRementente, "chkDesativarValidacaoCndRemetente",
                                            "DESATIVAR_VALIDACAO_CND_REMET");
    linhas(tbsDadosRementente).addStretch();

    const ControlesParte dest = parte(tbsDadosDestinatario, kDestinatario, Q_LocalEntregaDEST);
    std::tie(edtDestinatarioEntidade, btnPesquisaDestinatarioEntidade, txtDestinarioRazaoSocial, rdgDestinatarioEndTipo,
        pnlDestinatarioLocalPropriedade)
        = std::tuple {dest.codigo, dest.pesquisa, dest.nome, dest.tipo, dest.painel};
    std::tie(grpEnderecoDestinatario, edtDestinatarioCep, edtDestinatarioNumero) =
        std::tuple{dest.endereco, dest.cep, dest.numero};
    std::tie(lblDestinatarioLocalPropriedade, edtDestinatarioLocalPropriedade, btnPesquisaDestinatarioLocalPropriedade,
             pnlLocalEntregaDEST, DBLookupComboBox2, btnCepDest)
        = std::tuple{dest.rotulo, dest.local, dest.pesquisaLocal, dest.painelLocalEntrega, dest.localEntrega,
                     dest.btnCep};
    chkDesativarValidacaoCndDestinatario = cnd(tbsDadosDestinatario, "chkDesativarValidacaoCndDestinatario",
                                               "DESATIVAR_VALIDACAO_CND_DEST");
    linhas(tbsDadosDestinatario).addStretch();
    criaRetirada();

    const ControlesParte exp = parte(tbsxpedidor, kExpedidor, Q_LocalEntregaEXP);
    std::tie(edtExpedidorEntidade, btnPesquisaExpedidor, txtRazaoSocialExpedidor, cxDBRadioGroup2, Panel10) =
        std::tuple{exp.codigo, exp.pesquisa, exp.nome, exp.tipo, exp.painel};
    std::tie(grpEnderecoExpedidor, edtExpedidorCEP, edtExpedidorNumero) = std::tuple{exp.endereco, exp.cep, exp.numero};
    std::tie(Label12, DBEdit2, SpeedButton2, pnlLocalEntregaEXP, DBLookupComboBox5, btnCepExp)
        = std::tuple{exp.rotulo, exp.local, exp.pesquisaLocal, exp.painelLocalEntrega, exp.localEntrega, exp.btnCep};
    linhas(tbsxpedidor).addStretch();

    const ControlesParte rec = parte(tbsRecebedor, kRecebedor, Q_LocalEntregaREC);
    std::tie(edtRecebedorEntidade, btnPesquisaRecebdor, txtRazaoSocialRecebedor, rdgRecebedorEndTipo,
             pnlRecebedorLocalPropriedade) = std::tuple{rec.codigo, rec.pesquisa, rec.nome, rec.tipo, rec.painel};
    std::tie(grpEnderecoRecebedor, edtRecebedorCEP, edtRecebedorNumero) = std::tuple{rec.endereco, rec.cep, rec.numero};
    std::tie(lblRecebedorLocalPropriedade, edtRecebedorLocalPropriedade, SpeedButton1, pnlLocalEntregaRecebedor,
             DBLookupComboBox4, btnCepRec)
        = std::tuple{rec.rotulo, rec.local, rec.pesquisaLocal, rec.painelLocalEntrega, rec.localEntrega, rec.btnCep};
    linhas(tbsRecebedor).addStretch();

    rdgPapelTomador = gruposCte(tbsTomador, "rdgPapelTomador", "TOMADOR_PAPEL",
                                {QStringLiteral("Remetente"), QStringLiteral("Expedidor"), QStringLiteral("Recebedor"),
                                 QStringLiteral("Destinatário"), QStringLiteral("Outros")});
    emUmaLinha(rdgPapelTomador);
    linhas(tbsTomador).addWidget(rdgPapelTomador);
    pnlDadosTomador = new ui::TPanel(tbsTomador, QStringLiteral("pnlDadosTomador"));
    linhas(tbsTomador).addWidget(pnlDadosTomador);
    linhas(tbsTomador).addStretch();
    const ControlesParte tom = parte(pnlDadosTomador, kTomador, Q_LocalEntregaTOM);
    std::tie(edtTomadorEntidade, btnPesquisaTomadorEntidade, txtTomadorEntidade, rdgTomadorEndTipo, pnlTomadorEndLocal)
        = std::tuple {tom.codigo, tom.pesquisa, tom.nome, tom.tipo, tom.painel};
    std::tie(btnPesquisaTomadorLocalPropriedade, grpEnderecoTomador, edtTomadorCep, edtTomadorNumero) =
        std::tuple{tom.pesquisaLocal, tom.endereco, tom.cep, tom.numero};
    std::tie(lblTomadorLocalPropriedade, edtTomadorLocalPropriedade, pnlLocalEntregaTOM, DBLookupComboBox3, btnCepTom)
        = std::tuple{tom.rotulo, tom.local, tom.painelLocalEntrega, tom.localEntrega, tom.btnCep};
}

// The pick-up address on the addressee's second page, typed only while its box is ticked.
void TF_CteDetalhe::criaRetirada()
{
    QWidget* p = tbsLocalEntregaDestinatario;
    chkRetiradaDiferente = campoCte<ui::TDBCheckBox>(p, "chkRetiradaDiferente", "RETIRADA_DIFERENTE");
    chkRetiradaDiferente->setText(QStringLiteral("Local Entrega Diferente Endereço Destinatário"));
    chkRetiradaDiferente->setValueChecked(QStringLiteral("1"));
    chkRetiradaDiferente->setValueUnchecked(QStringLiteral("0"));
    linhas(p).addWidget(chkRetiradaDiferente);
    const auto edit = [&](const char* nome, const char* campo) {
        auto* controle = campoCte<ui::TDBEdit>(p, nome, campo);
        somenteLeitura(controle);
        return controle;
    };
    edtRetiradaCNPJ = edit("edtRetiradaCNPJ", "RETIRADA_CNPJ");
    edtRetiradaRazaoSocial = edit("edtRetiradaRazaoSocial", "RETIRADA_RAZAO_SOCIAL");
    EdtRetiradaCEP = edit("EdtRetiradaCEP", "RETIRADA_CEP");
    sbPesquisaCEP = botaoPesquisa(p, "sbPesquisaCEP");
    sbPesquisaCEP->setEnabled(false);
    edtRetiradaEndereco = edit("edtRetiradaEndereco", "RETIRADA_ENDERECO");
    edtRetiradaNumero = edit("edtRetiradaNumero", "RETIRADA_NUMERO");
    edtRetiradaBairro = edit("edtRetiradaBairro", "RETIRADA_BAIRRO");
    edtRetiradaCidade = edit("edtRetiradaCidade", "RETIRADA_CIDADE");
    edtRetiradaUF = edit("edtRetiradaUF", "RETIRADA_UF");
    // City and state come from the CEP only: the panel lock leaves them alone.
    edtRetiradaCidade->Tag = 1;
    edtRetiradaUF->Tag = 1;
    linha(p, QStringLiteral("CNPJ"), {edtRetiradaCNPJ, new ui::TLabel(p, {}, QStringLiteral("Razão Social")),
                                      edtRetiradaRazaoSocial});
    linha(p, QStringLiteral("CEP"), {EdtRetiradaCEP, sbPesquisaCEP, new ui::TLabel(p, {}, QStringLiteral("Endereço")),
                                     edtRetiradaEndereco, new ui::TLabel(p, {}, QStringLiteral("Número")),
                                     edtRetiradaNumero});
    linha(p, QStringLiteral("Bairro"), {edtRetiradaBairro, new ui::TLabel(p, {}, QStringLiteral("Cidade")),
                                        edtRetiradaCidade, new ui::TLabel(p, {}, QStringLiteral("UF")), edtRetiradaUF});
    linhas(p).addStretch();
}

void TF_CteDetalhe::criaTransporte()
{
    QWidget* p = tbsTransporteGeral;
    dbeCIOT = campoCte<ui::TDBEdit>(p, "dbeCIOT", "REGISTRO_CIOT");
    edtResponsavelCIOT = campoCte<ui::TDBEdit>(p, "edtResponsavelCIOT", "CNPJ_RESPONSAVEL_CIOT");
    for (ui::TDBEdit* ciot : {dbeCIOT, edtResponsavelCIOT})
        ciot->setMaxLength(12);
    linha(p, QStringLiteral("CIOT"), {dbeCIOT, new ui::TLabel(p, {}, QStringLiteral("CNPJ Responsável CIOT")),
                                      edtResponsavelCIOT});
    pcTransporteGeral = paginas(p, "pcTransporteGeral");
    tbsVeiculo = pagina(pcTransporteGeral, "tbsVeiculo", "Veículo");
    tbsMotorista = pagina(pcTransporteGeral, "tbsMotorista", "Motorista");
}

void TF_CteDetalhe::criaObservacoes()
{
    grpObservacoesGerais = new ui::TGroupBox(tbsObservacao, QStringLiteral("grpObservacoesGerais"),
                                             QStringLiteral("Observações Gerais"));
    grpObservacoesFisco = new ui::TGroupBox(tbsObservacao, QStringLiteral("grpObservacoesFisco"),
                                            QStringLiteral("Informações Adicionais de Interesse do Fisco"));
    dbmObservacoesGerais = new ui::TDBMemo(grpObservacoesGerais, QStringLiteral("dbmObservacoesGerais"));
    dbmObservacoesGerais->setDataField(QStringLiteral("OBSERVACOES_GERAIS"));
    dbmObservacoesFisco = new ui::TDBMemo(grpObservacoesFisco, QStringLiteral("dbmObservacoesFisco"));
    dbmObservacoesFisco->setDataField(QStringLiteral("OBSERVACOES_FISCO"));
    linhas(grpObservacoesGerais).addWidget(dbmObservacoesGerais);
    linhas(grpObservacoesFisco).addWidget(dbmObservacoesFisco);
    linhas(tbsObservacao).addWidget(grpObservacoesGerais);
    linhas(tbsObservacao).addWidget(grpObservacoesFisco, 1);
}

namespace {

ui::TPopupMenu* menuGrade(QWidget* dono, const char* nome, ui::TCustomDBGrid* grade, ui::TSpeedButton* const botoes[3])
{
    auto* menu = new ui::TPopupMenu(dono, QLatin1String(nome));
    const QString prefixo = QLatin1String(nome);
    const std::tuple<const char*, const char*, QKeySequence> itens[] = {
        {"Adiciona", "&Adiciona", QKeySequence(Qt::Key_Insert)},
        {"Modifica", "&Modifica", QKeySequence(Qt::Key_Return)},
        {"Exclui", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
    for (int i = 0; i < 3; ++i) {
        const auto& [sufixo, texto, atalho] = itens[i];
        ui::TMenuItem* item = menu->addItem(prefixo + QLatin1String(sufixo), QLatin1String(texto), atalho);
        ui::TSpeedButton* botao = botoes[i];
        item->OnClick = [botao](QObject*) { botao->Click(); };
    }
    menu->attachTo(grade);
    grade->OnDblClick = [alterar = botoes[1]](QObject*) { alterar->Click(); };
    return menu;
}

// A row of buttons above a grid on a page.
void botoesEGrade(QWidget* pagina, std::initializer_list<QWidget*> botoes, ui::TCustomDBGrid* grade)
{
    linha(pagina, {}, botoes);
    linhas(pagina).addWidget(grade, 1);
}

} // namespace

void TF_CteDetalhe::criaGrupos()
{
    const QString textos[3] = {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")};
    for (const GrupoDaTela& d : gruposDaTela()) {
        QWidget* p = this->*d.pagina;
        auto grupo = std::make_unique<GrupoFilhoCte>();
        grupo->consulta = this->*d.consulta;
        grupo->dialogo = d.dialogo;
        for (int op = 0; op < 3; ++op) {
            grupo->botoes[op] = botaoGrupo(p, d.botoesNomes[op], textos[op], d.dicas[op]);
            grupo->gravaAntes[op] = d.gravaAntes[op];
            this->*d.botoes[op] = grupo->botoes[op];
            GrupoFilhoCte* g = grupo.get();
            grupo->botoes[op]->OnClick = [this, g, op](QObject*) { executaGrupo(*g, op); };
        }
        auto* grade = new ui::TDBGrid(p, QLatin1String(d.gradeNome));
        grade->setDataSource(this->*d.fonte);
        grade->setReadOnly(true);
        for (const ColunaGrade& coluna : d.colunasGrade)
            grade->AddColumn(QLatin1String(coluna.campo), QString::fromUtf8(coluna.titulo), coluna.largura);
        // Columns without a width of their own show their title and texts whole.
        grade->setFitColumnsToContent(true);
        formataColunas(*grupo->consulta, d.colunasGrade);
        this->*d.grade = grade;
        this->*d.menu = menuGrade(this, d.menuNome, grade, grupo->botoes);
        botoesEGrade(p, {grupo->botoes[0], grupo->botoes[1], grupo->botoes[2]}, grade);
        grupos_.push_back(std::move(grupo));
    }
    grupos_[1]->depois = [this] { AtualizaValoresCalculados(); };
    grdServicos->ColumnByField(QStringLiteral("VALOR"))->setFooter(ui::fkSum, QStringLiteral("#,0.00"));
    grdSeguro->ColumnByField(QStringLiteral("AUTORIZADO"))->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    linhas(tbsVeiculo).addWidget(new ui::TLabel(tbsVeiculo, {}, QStringLiteral("* Permitido no Máximo 4 Veículos")));
    btnAutorizarSeguro
        = botaoGrupo(tbsSeguro, "btnAutorizarSeguro", QStringLiteral("Autorizar Seguro"), "Autorizar Seguro");
    linha(tbsSeguro, {}, {btnAutorizarSeguro});

    btnImportarXML = botaoGrupo(tbsNfe, "btnImportarXML", QStringLiteral("Importar XML"), "Importar XML");
    linha(tbsNfe, {}, {btnImportarXML});

    btinseredoc = botaoGrupo(tabSheetDocAnterior, "btinseredoc", textos[0], "Inclui Nf-e");
    btdeletedoc = botaoGrupo(tabSheetDocAnterior, "btdeletedoc", textos[2], "Exclui NF-e");
    grdDocumentoAnterior = new ui::TDBGrid(tabSheetDocAnterior, QStringLiteral("grdDocumentoAnterior"));
    grdDocumentoAnterior->setDataSource(DS_documentoAnterior);
    grdDocumentoAnterior->AddColumn(QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave Acesso CTe"), 320);
    botoesEGrade(tabSheetDocAnterior, {btinseredoc, btdeletedoc}, grdDocumentoAnterior);

    btInsereCobranca = botaoGrupo(TabSheetCobranca, "btInsereCobranca", textos[0], "Inclui Cobrança");
    btAlteraCobranca = botaoGrupo(TabSheetCobranca, "btAlteraCobranca", textos[1], "Altera Cobrança");
    btExcluiCobranca = botaoGrupo(TabSheetCobranca, "btExcluiCobranca", textos[2], "Exclui Cobrança");
    grdCobrancaDBTV = new ui::TcxGrid(TabSheetCobranca, QStringLiteral("grdCobrancaDBTV"));
    grdCobrancaDBTV->setDataSource(DS_CteTituloReceber);
    grdCobrancaDBTV->setReadOnly(true);
    const ColunaGrade cobranca[] = {{"CODIGO_ESPECIE", "Esp.", 50}, {"SEQUENCIAL_TITULO_RECEBER", "Chave", 80},
        {"NUMERO_TITULO", "Número Título", 110}, {"DATA_EMISSAO", "Emissão", 90}, {"DATA_VENCIMENTO", "Vencimento", 90},
        {"DATA_VENCIMENTO_ORIGINAL", "Venc. Original", 100}, {"VALOR", "Valor", 100, "#,0.00"}};
    for (const ColunaGrade& coluna : cobranca)
        grdCobrancaDBTV->AddColumn(QLatin1String(coluna.campo), QString::fromUtf8(coluna.titulo), coluna.largura);
    formataColunas(*Q_CteTituloReceber, {std::begin(cobranca), std::end(cobranca)});
    grdCobrancaDBTV->ColumnByField(QStringLiteral("VALOR"))->setFooter(ui::fkSum, QStringLiteral("#,0.00"));
    ui::TSpeedButton* botoesCobranca[3] = {btInsereCobranca, btAlteraCobranca, btExcluiCobranca};
    ppCobranca = menuGrade(this, "ppCobranca", grdCobrancaDBTV, botoesCobranca);
    botoesEGrade(TabSheetCobranca, {btInsereCobranca, btAlteraCobranca, btExcluiCobranca}, grdCobrancaDBTV);

    B_AddPagFrete = botaoGrupo(TBS_PagamentoFrete, "B_AddPagFrete", textos[0], "Inclui Pagamento de Frete");
    B_ModPagFrete = botaoGrupo(TBS_PagamentoFrete, "B_ModPagFrete", textos[1], "Altera Pagamento de Frete");
    B_ExcluiPagFrete = botaoGrupo(TBS_PagamentoFrete, "B_ExcluiPagFrete", textos[2], "Exclui Pagamento de Frete");
    CXG_PagamentoFrete = new ui::TcxGrid(TBS_PagamentoFrete, QStringLiteral("CXG_PagamentoFrete"));
    CXG_PagamentoFrete->setDataSource(DS_PagamentoFrete);
    CXG_PagamentoFrete->setReadOnly(true);
    CXG_PagamentoFrete->AddColumn(QStringLiteral("FANTASIA"), QStringLiteral("Responsável Pagamento"), 250);
    CXG_PagamentoFrete->AddColumn(QStringLiteral("DESC_PAGAMENTO"), QStringLiteral("Tipo Pagamento"), 150);
    CXG_PagamentoFrete->AddColumn(QStringLiteral("VALOR_TOTAL_FRETE"), QStringLiteral("Valor Frete"), 110);
    CXG_PagamentoFrete->OnDblClick = [this](QObject*) { B_ModPagFrete->Click(); };
    botoesEGrade(TBS_PagamentoFrete, {B_AddPagFrete, B_ModPagFrete, B_ExcluiPagFrete}, CXG_PagamentoFrete);
}

void TF_CteDetalhe::ligaEventos()
{
    ligaGravacao();
    b_Fechar->OnClick = ui::handler(this, &TF_CteDetalhe::B_FecharClick);
    pcPrincipal->OnChange = ui::handler(this, &TF_CteDetalhe::pcPrincipalChange);
    pcDados->OnChange = ui::handler(this, &TF_CteDetalhe::pcDadosChange);
    // The lists also report closing when they are disabled or hidden; only the user's close counts.
    const auto aoFechar = [](ui::TComboBox* lista, ui::TNotifyEvent acao) {
        lista->OnCloseUp = [lista, acao](QObject* sender) {
            if (lista->isEnabled() && lista->isVisible())
                acao(sender);
        };
    };
    aoFechar(dbeTipoServico, ui::handler(this, &TF_CteDetalhe::dbeTipoServicoCloseUp));
    aoFechar(dbeFinalidadeEmissao, ui::handler(this, &TF_CteDetalhe::dbeFinalidadeEmissaoCloseUp));
    dbeFinalidadeEmissao->OnExit = ui::handler(this, &TF_CteDetalhe::dbeFinalidadeEmissaoCloseUp);
    aoFechar(lcbModeloDocumento, ui::handler(this, &TF_CteDetalhe::lcbModeloDocumentoCloseUp));
    lcbModeloDocumento->OnExit = ui::handler(this, &TF_CteDetalhe::lcbModeloDocumentoCloseUp);

    // F3 in a code field runs its search button.
    const auto f3 = [this](ui::TControl* campo, ui::TSpeedButton* botao) {
        campo->OnKeyDown = [this, botao](QObject*, int& Key, Qt::KeyboardModifiers) { Console().ApertaF3(Key, botao); };
    };
    f3(edtEmitente, btnPesquisaEntidade);
    f3(edtCodigoCategoria, btnPesquisaCategoria);
    f3(dbeLocalEmissaoCidade, btnLocalEmissao);
    f3(dbeLocalInicioPrestacaoCidade, btnLocalInicioPrestacao);
    f3(dbeLocalFinalPrestacaoCidFINade, btnLocalFinalPrestacao);
    edtRota->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3)
            btnRotaClick(nullptr);
    };

    btnPesquisaEntidade->OnClick = ui::handler(this, &TF_CteDetalhe::btnPesquisaEntidadeClick);
    edtEmitente->OnExit = ui::handler(this, &TF_CteDetalhe::edtEmitenteExit);
    edtCodigoCategoria->OnEnter = ui::handler(this, &TF_CteDetalhe::edtCodigoCategoriaEnter);
    edtCodigoCategoria->OnExit = ui::handler(this, &TF_CteDetalhe::edtCodigoCategoriaExit);
    btnPesquisaCategoria->OnClick = ui::handler(this, &TF_CteDetalhe::btnPesquisaCategoriaClick);
    dbeSerieNota->OnExit = ui::handler(this, &TF_CteDetalhe::dbeSerieNotaExit);
    btnLocalEmissao->OnClick = ui::handler(this, &TF_CteDetalhe::btnLocalEmissaoClick);
    btnLocalInicioPrestacao->OnClick = ui::handler(this, &TF_CteDetalhe::btnLocalInicioPrestacaoClick);
    btnLocalFinalPrestacao->OnClick = ui::handler(this, &TF_CteDetalhe::btnLocalFinalPrestacaoClick);
    dbeLocalInicioPrestacaoCidade->OnEnter = ui::handler(this, &TF_CteDetalhe::dbeLocalInicioPrestacaoCidadeEnter);
    dbeLocalFinalPrestacaoCidFINade->OnEnter = ui::handler(this, &TF_CteDetalhe::dbeLocalFinalPrestacaoCidFINadeEnter);
    dbeLocalEmissaoCidade->OnExit = ui::handler(this, &TF_CteDetalhe::dbeLocalEmissaoCidadeExit);
    dbeLocalInicioPrestacaoCidade->OnExit = ui::handler(this, &TF_CteDetalhe::dbeLocalInicioPrestacaoCidadeExit);
    dbeLocalFinalPrestacaoCidFINade->OnExit = ui::handler(this, &TF_CteDetalhe::dbeLocalFinalPrestacaoCidFINadeExit);
    edtRota->OnExit = ui::handler(this, &TF_CteDetalhe::edtRotaExit);
    btnRota->OnClick = ui::handler(this, &TF_CteDetalhe::btnRotaClick);
    btnNovaRota->OnClick = ui::handler(this, &TF_CteDetalhe::btnNovaRotaClick);
    dbeCIOT->OnExit = ui::handler(this, &TF_CteDetalhe::dbeCIOTExit);
    ligaChavesAcesso();
    // Digits, backspace and the copy, paste and cut keys; nothing else reaches the CIOT fields.
    for (ui::TDBEdit* ciot : {dbeCIOT, edtResponsavelCIOT}) {
        ciot->OnKeyPress = [](QObject*, QChar& Key) {
            const ushort codigo = Key.unicode();
            if (!(Key >= u'0' && Key <= u'9') && codigo != 8 && codigo != 3 && codigo != 22 && codigo != 24)
                Key = QChar();
        };
    }

    ligaPartes();
    ligaSubstituicao();
    ligaImpostos();

    btnAutorizarSeguro->OnClick = ui::handler(this, &TF_CteDetalhe::btnAutorizarSeguroClick);
    db::Dataset::Chain(Q_CteSeguro->AfterScroll, [this](db::Dataset& ds) { Q_CteSeguroAfterScroll(ds); });
    db::Dataset::Chain(Q_PagamentoFrete->AfterOpen, [this](db::Dataset& ds) {
        HabilitaAlteraExclui(ds, B_ModPagFrete, B_ExcluiPagFrete);
    });
    btinseredoc->OnClick = ui::handler(this, &TF_CteDetalhe::btinseredocClick);
    btdeletedoc->OnClick = ui::handler(this, &TF_CteDetalhe::btdeletedocClick);
    btnImportarXML->OnClick = ui::handler(this, &TF_CteDetalhe::btnImportarXMLClick);
    btInsereCobranca->OnClick = ui::handler(this, &TF_CteDetalhe::btInsereCobrancaClick);
    btAlteraCobranca->OnClick = ui::handler(this, &TF_CteDetalhe::btAlteraCobrancaClick);
    btExcluiCobranca->OnClick = ui::handler(this, &TF_CteDetalhe::btExcluiCobrancaClick);
    B_AddPagFrete->OnClick = ui::handler(this, &TF_CteDetalhe::B_AddPagFreteClick);
    B_ModPagFrete->OnClick = ui::handler(this, &TF_CteDetalhe::B_ModPagFreteClick);
    B_ExcluiPagFrete->OnClick = ui::handler(this, &TF_CteDetalhe::B_ExcluiPagFreteClick);

    // The document pages follow the NF-e typed; the dialogs of the other two lists see to theirs.
    const auto configura = [this](db::Dataset&) { configuraAbasDocumentos(); };
    db::Dataset::Chain(Q_CteDocumentosNFe->AfterOpen, configura);
    db::Dataset::Chain(Q_CteDocumentosNFe->AfterPost, configura);
    db::Dataset::Chain(Q_CteDocumentosNFe->AfterDelete, configura);
    // Previous documents are typed in their grid: each row is written as soon as it is posted.
    Q_documentoAnterior->AfterPost = [](db::Dataset& ds) {
        AplicaJa(ds);
        Reabre(ds);
    };
    const std::pair<db::Dataset*, const char*> locais[] = {
        {Q_LocalEntregaREM, "REMETENTE_ID_ENTIDADE"}, {Q_LocalEntregaDEST, "DESTINATARIO_ID_ENTIDADE"},
        {Q_LocalEntregaTOM, "TOMADOR_ID_ENTIDADE"}, {Q_LocalEntregaREC, "RECEBEDOR_ID_ENTIDADE"},
        {Q_LocalEntregaEXP, "EXPEDIDOR_ID_ENTIDADE"}};
    for (const auto& [lista, coluna] : locais) {
        lista->BeforeOpen = [this, coluna = coluna](db::Dataset& ds) {
            ds.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo(coluna).Value());
        };
    }
}

template <class Dialogo, class... Argumentos>
void TF_CteDetalhe::criaDialogo(Dialogo*& global, Argumentos&&... argumentos)
{
    global = new Dialogo(std::forward<Argumentos>(argumentos)...);
    liberaDialogos_.push_back([&global] {
        if (global)
            std::exchange(global, nullptr)->Free();
    });
}

// In the order the editor has always made them; no control opens the complement-values dialog.
void TF_CteDetalhe::criaDialogos()
{
    const ContextoLinhasCte contexto{console_, console_->MainTable, [this] { return lcbEmpresa->KeyValue(); },
                                     [this] { configuraAbasDocumentos(); }, [this] { validaRemetenteDocumento(); }};
    criaDialogo(F_CteDetalheCarga, contexto, *DS_CteCarga);
    criaDialogo(F_CteDetalheComplemento, contexto, *DS_CteComplemento);
    criaDialogo(F_CteDetalheDocumentoNFe, *Q_CteDocumentosNFe);
    criaDialogo(F_CteDetalheDocumento, contexto, *DS_CteDocumentosNotaFiscal);
    criaDialogo(F_CteDetalheDocumentoOutros, contexto, *DS_CteDocumentosOutros);
    criaDialogo(F_CteDetalheSeguro, contexto, *DS_CteSeguro);
    criaDialogo(F_CteDetalheServico, contexto, *DS_CteServicoComponente);
    criaDialogo(F_CteDetalheValePedagio, contexto, *DS_CteValePedagio);
    criaDialogo(F_CteDetalheSubContratacao, contexto, *DS_SubContratacao);
    criaDialogo(F_CteDetalheVeiculo, contexto, *DS_CteVeiculo);
    criaDialogo(F_CteDetalheMotorista, contexto, *DS_CteMotorista);
}

void TF_CteDetalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    criaDialogo(F_CEP);
    pcTransporte->setActivePage(tbsTransporteGeral);
}

} // namespace zorva
