// The cargo and the documents of the sender's document model.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "cte_import/ImportacaoParcialCTe.h"

#include <QFormLayout>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

using namespace revisao_cte;

namespace {

const char* const kSqlCarga =
    "SELECT c.*, DECODE(c.CODIGO_UNIDADE_MEDIDA, '00', 'M3', '01', 'KG', '02', 'TON', '03', 'UNIDADE', '04', 'LITROS',\n"
    "                  '05', 'MMBTU') DESCRICAO_UNIDADE_MEDIDA\n"
    "  FROM ZORVA_FIS.TEMP_CTE_CARGA c\n"
    " WHERE c.ID_TEMP_CTE = :ID_CTE\n"
    " ORDER BY c.ID_TEMP_CTE_CARGA";

const char* const kSqlDocumentosNFe = "SELECT d.*, SUBSTR(d.NFE_CHAVE_ACESSO, 26, 9) NUMERO_NOTA_NFE\n"
                                      "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
                                      " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NOT NULL\n"
                                      " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

const char* const kSqlDocumentosNotaFiscal =
    "SELECT d.*, n.NOME NOME_CFOP\n"
    "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.CODIGO_NATUREZA_OPERACAO = d.CODIGO_NATUREZA_OPERACAO\n"
    " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NULL\n"
    " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

const char* const kSqlDocumentosOutros =
    "SELECT d.ID_TEMP_CTE_DOCUMENTO, d.ID_TEMP_CTE, d.NFE_CHAVE_ACESSO, d.NFE_PIN, d.SERIE, d.MODELO_DOCUMENTO,\n"
    "       d.INSCRICAO_ESTADUAL, d.NUMERO, d.DATA_EMISSAO, d.CODIGO_NATUREZA_OPERACAO, d.BASE_CALCULO_ICMS,\n"
    "       d.VALOR_ICMS, d.BASE_CALCULO_ICMS_ST, d.VALOR_ICMS_ST, d.VALOR_TOTAL_PRODUTOS, d.VALOR_TOTAL,\n"
    "       d.DATA_PREVISAO_ENTREGA\n"
    "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
    " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NULL\n"
    " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

void formataValores(db::Dataset& dados, std::initializer_list<const char*> colunas)
{
    for (const char* coluna : colunas)
        if (db::Field* f = dados.FindField(QLatin1String(coluna)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
}

} // namespace

namespace {

// A read-only grid over a dataset, filling its page; each column as wide as its title and texts
// (an access key is read whole).
ui::TcxGrid* grade(QObject* dono, QWidget* pagina, const char* nome, db::Dataset* dados,
                   std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* origem = new db::DataSource(dono);
    origem->SetDataSet(dados);
    auto* g = new ui::TcxGrid(pagina, QLatin1String(nome));
    g->setReadOnly(true);
    g->setFitColumnsToContent(true);
    g->setDataSource(origem);
    for (const auto& [campo, titulo] : colunas)
        g->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    auto* caixa = pagina->layout() ? pagina->layout() : new QVBoxLayout(pagina);
    caixa->addWidget(g);
    return g;
}

// A group of read-only fields, one row each.
QFormLayout& grupo(QWidget* dono, QLayout& onde, const char* titulo)
{
    auto* g = new ui::TGroupBox(dono, QString(), QString::fromUtf8(titulo));
    auto* campos = new QFormLayout(g);
    onde.addWidget(g);
    return *campos;
}

// An empty date box opens its calendar on the workstation's month, not on the box's blank date.
class CalendarioNoMesAtual : public QObject {
public:
    CalendarioNoMesAtual(ui::TcxDateEdit* data, QObject* dono) : QObject(dono), data_(data) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && !data_->Date().isValid()) {
            const QDate hoje = ui::Interaction::instance().now().date();
            data_->calendarWidget()->setCurrentPage(hoje.year(), hoje.month());
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    ui::TcxDateEdit* data_;
};

} // namespace

void TF_CteImportarArquivoXMLDetalhe::criaDados()
{
    const auto consulta = [this](const char* nome, const char* sql) {
        return CriaConsultaTela(this, QLatin1String(nome), QString::fromUtf8(sql));
    };
    Q_Carga_TMP_Cte = consulta("Q_Carga_TMP_Cte", kSqlCarga);
    Q_CteDocumentosNFe = consulta("Q_CteDocumentosNFe", kSqlDocumentosNFe);
    Q_CteDocumentosNotaFiscal = consulta("Q_CteDocumentosNotaFiscal", kSqlDocumentosNotaFiscal);
    Q_CteDocumentosOutros = consulta("Q_CteDocumentosOutros", kSqlDocumentosOutros);
    Q_CteDocumentosNotaFiscal->AfterOpen = [](db::Dataset& d) {
        formataValores(d, {"BASE_CALCULO_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_ICMS", "VALOR_TOTAL_PRODUTOS",
                           "VALOR_TOTAL"});
    };
    Q_CteDocumentosOutros->AfterOpen = [](db::Dataset& d) { formataValores(d, {"VALOR_TOTAL"}); };

    auto* dados = new QVBoxLayout(tbsDados);
    PgC_Dados = new ui::TPageControl(tbsDados, QStringLiteral("PgC_Dados"));
    dados->addWidget(PgC_Dados);
    tbsGeral = new ui::TTabSheet(PgC_Dados, QStringLiteral("tbsGeral"), QStringLiteral("Geral"));
    tbsCarga = new ui::TTabSheet(PgC_Dados, QStringLiteral("tbsCarga"), QStringLiteral("Carga"));

    // "Geral": what the file settles, shown, with the payment form and the departure date to fill.
    auto* geral = new QVBoxLayout(tbsGeral);
    auto* topo = new QWidget(tbsGeral);
    auto* campos = new QFormLayout(topo);
    for (const auto& [nome, rotulo, coluna] :
         {std::tuple{"edtSerie", "Série", "SERIE"}, {"edtModal", "Modalidade", "MODAL"}, {"edtNumero", "Número", "NUMERO_DOCUMENTO"},
          {"edtTipoServico", "Tipo de Serviço", "TIPO_SERVICO_DESC"}, {"edtDataEmissao", "Data Emissão", "DATA_EMISSAO"},
          {"edtTipoCte", "Finalidade Emissão", "TIPO_CTE_DESC"}, {"edtFormaEmissao", "Modo Emissão", "FORMA_EMISSAO_DESC"}})
        campo(topo, *campos, QLatin1String(nome), QString::fromUtf8(rotulo), DS_PrincipalTMP_CTE, QLatin1String(coluna), true)
            ->setTabStop(false);
    dbeFormaPagamento = new ui::TDBLookupComboBox(topo, QStringLiteral("dbeFormaPagamento"));
    dbeFormaPagamento->setListSource(DS_FormaPagamento);
    dbeFormaPagamento->setKeyField(QStringLiteral("CODIGO_PAGAMENTO"));
    dbeFormaPagamento->setListField(QStringLiteral("DESCRICAO_PAGAMENTO"));
    dbeFormaPagamento->setDataSource(DS_PrincipalTMP_CTE);
    dbeFormaPagamento->setDataField(QStringLiteral("FORMA_PAGAMENTO"));
    dbeFormaPagamento->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit);
    dbeFormaPagamento->OnCloseUp = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoCloseUp);
    campos->addRow(QStringLiteral("Forma Pagamento"), dbeFormaPagamento);
    edtDataSaida = new ui::TcxDBDateEdit(topo, QStringLiteral("edtDataSaida"));
    edtDataSaida->setDataSource(DS_PrincipalTMP_CTE);
    edtDataSaida->setDataField(QStringLiteral("DATA_SAIDA"));
    edtDataSaida->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit);
    // A day picked in the calendar is written back as the calendar closes.
    for (auto sinal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
        ui::connectGuarded(edtDataSaida->calendarWidget(), sinal, this,
                           [this] { edtDataSaidaPropertiesCloseUp(edtDataSaida); });
    edtDataSaida->calendarWidget()->window()->installEventFilter(new CalendarioNoMesAtual(edtDataSaida, this));
    campos->addRow(QStringLiteral("Data Saída"), edtDataSaida);
    geral->addWidget(topo);
    // The three places side by side.
    auto* locais = new QHBoxLayout();
    geral->addLayout(locais);
    for (const auto& [titulo, cidade, uf] :
         {std::tuple{"Local Emissão", "LOCAL_EMISSAO", "edtLocalEmissao"},
          {"Local Inicio da Prestação", "INICIO_PRESTACAO", "edtInicioPrestacao"},
          {"Local Final da Prestação", "FIM_PRESTACAO", "edtFimPrestacao"}}) {
        QFormLayout& local = grupo(tbsGeral, *locais, titulo);
        const QString prefixo = QLatin1String(uf);
        campo(local.parentWidget(), local, prefixo + QStringLiteral("Cidade"), QStringLiteral("Cidade"), DS_PrincipalTMP_CTE,
              QLatin1String(cidade) + QStringLiteral("_CIDADE"), true)
            ->setTabStop(false);
        campo(local.parentWidget(), local, prefixo + QStringLiteral("Uf"), QStringLiteral("UF"), DS_PrincipalTMP_CTE,
              QLatin1String(cidade) + QStringLiteral("_UF"), true)
            ->setTabStop(false);
    }
    geral->addStretch(1);

    // "Carga": the cargo's value, its main product and its quantities.
    auto* carga = new QVBoxLayout(tbsCarga);
    auto* valores = new QWidget(tbsCarga);
    auto* linhas = new QFormLayout(valores);
    for (const auto& [nome, rotulo, coluna] : {std::tuple{"edtValorCarga", "Valor Carga", "VALOR_TOTAL_CARGA"},
                                               {"edtProdutoPredominante", "Produto Predominante", "PRODUTO_PREDOMINANTE"}})
        campo(valores, *linhas, QLatin1String(nome), QString::fromUtf8(rotulo), DS_PrincipalTMP_CTE, QLatin1String(coluna), true)
            ->setTabStop(false);
    carga->addWidget(valores);
    auto* grupoCarga = new ui::TGroupBox(tbsCarga, QStringLiteral("grpCarga"), QStringLiteral("Carga"));
    grdCarga = grade(this, grupoCarga, "grdCarga", Q_Carga_TMP_Cte,
                     {{"CODIGO_UNIDADE_MEDIDA", "Unidade Medida"}, {"DESCRICAO_UNIDADE_MEDIDA", "Tipo da Unidade"},
                      {"QUANTIDADE", "Quantidade"}});
    carga->addWidget(grupoCarga, 1);
    PgC_Dados->setActivePage(tbsGeral);
}

void TF_CteImportarArquivoXMLDetalhe::criaDocumentos(QWidget* pagina)
{
    auto* caixa = new QVBoxLayout(pagina);
    auto* modelo = new QWidget(pagina);
    auto* linha = new QFormLayout(modelo);
    campo(modelo, *linha, QStringLiteral("edtModeloDocumento"), QStringLiteral("Modelo Documento"), DS_PrincipalTMP_CTE,
          QStringLiteral("DESC_MODELO_DOCUMENTO"), true)
        ->setTabStop(false);
    caixa->addWidget(modelo);
    PgC_Documentos = new ui::TPageControl(pagina, QStringLiteral("PgC_Documentos"));
    tbsNFe = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNFe"), QStringLiteral("NF-e"));
    tbsNotaFiscal = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNotaFiscal"), QStringLiteral("Nota Fiscal ou Nota Produtor"));
    tbsOutros = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsOutros"), QStringLiteral("Declaração, Dutoviário ou Outros"));
    grdNFe = grade(this, tbsNFe, "grdNFe", Q_CteDocumentosNFe,
                   {{"NFE_CHAVE_ACESSO", "Chave de Acesso"}, {"NUMERO_NOTA_NFE", "Número NF"}, {"NFE_PIN", "PIN"},
                    {"INSCRICAO_ESTADUAL", "Inscrição Estadual"}});
    grdNotaFiscal = grade(this, tbsNotaFiscal, "grdNotaFiscal", Q_CteDocumentosNotaFiscal,
                          {{"SERIE", "Série"}, {"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"VALOR_ICMS", "Valor ICMS"},
                           {"VALOR_ICMS_ST", "Valor ICMS ST"}, {"VALOR_TOTAL", "Valor Nota"}});
    grdOutros = grade(this, tbsOutros, "grdOutros", Q_CteDocumentosOutros,
                      {{"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_PREVISAO_ENTREGA", "Previsão de Entrega"},
                       {"VALOR_TOTAL", "Valor Total"}});
    caixa->addWidget(PgC_Documentos, 1);
}

void TF_CteImportarArquivoXMLDetalhe::ExibeDocumentosPorModelo()
{
    const QString modelo = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).AsString();
    const cte_import::TipoDocumentos tipo = cte_import::TipoDocumentosPorModelo(modelo);
    const std::pair<ui::TTabSheet*, db::Dataset*> paginas[] = {{tbsNFe, Q_CteDocumentosNFe},
                                                               {tbsNotaFiscal, Q_CteDocumentosNotaFiscal},
                                                               {tbsOutros, Q_CteDocumentosOutros}};
    const auto& [pagina, documentos] = paginas[int(tipo)];
    for (const auto& [outra, dados] : paginas)
        outra->setTabVisible(outra == pagina);
    PgC_Documentos->setActivePage(pagina);
    ReabreDocumentos(*documentos);
}

void TF_CteImportarArquivoXMLDetalhe::ReabreDocumentos(db::Dataset& documentos)
{
    documentos.Close();
    documentos.ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    documentos.Open();
}

void TF_CteImportarArquivoXMLDetalhe::PgC_RemetenteChange(QObject*)
{
    if (PgC_Remetente->ActivePage() != tbsDocumentos)
        return;
    db::Dataset* const documentos[] = {Q_CteDocumentosNFe, Q_CteDocumentosNotaFiscal, Q_CteDocumentosOutros};
    const QString modelo = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).AsString();
    ReabreDocumentos(*documentos[int(cte_import::TipoDocumentosPorModelo(modelo))]);
}

} // namespace zorva
