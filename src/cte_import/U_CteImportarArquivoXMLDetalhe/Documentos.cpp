// The cargo and the documents of the sender's document model.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "cte_import/ImportacaoParcialCTe.h"

#include <QFormLayout>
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

void TF_CteImportarArquivoXMLDetalhe::criaDocumentos()
{
    const auto consulta = [this](const char* nome, const char* sql) {
        return CriaConsultaTela(this, QLatin1String(nome), QString::fromUtf8(sql));
    };
    const auto grade = [this](QWidget* dono, const char* nome, db::Dataset* dados,
                              std::initializer_list<std::pair<const char*, const char*>> colunas) {
        auto* origem = new db::DataSource(this);
        origem->SetDataSet(dados);
        auto* g = new ui::TcxGrid(dono, QLatin1String(nome));
        g->setReadOnly(true);
        g->setDataSource(origem);
        for (const auto& [campo, titulo] : colunas)
            g->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo), 120);
        auto* caixa = dono->layout() ? dono->layout() : new QVBoxLayout(dono);
        caixa->addWidget(g);
        return g;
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

    // "Geral" and "Carga": what the file settles, shown.
    auto* geral = new QWidget(this);
    auto* campos = new QFormLayout(geral);
    for (const auto& [nome, rotulo, coluna] :
         {std::tuple{"edtSerie", "Série", "SERIE"}, {"edtModal", "Modalidade", "MODAL"}, {"edtNumero", "Número", "NUMERO_DOCUMENTO"},
          {"edtTipoServico", "Tipo de Serviço", "TIPO_SERVICO"}, {"edtDataEmissao", "Data Emissão", "DATA_EMISSAO"},
          {"edtTipoCte", "Finalidade Emissão", "TIPO_CTE"}, {"edtFormaEmissao", "Modo Emissão", "FORMA_EMISSAO_DESC"},
          {"edtLocalEmissaoCidade", "Cidade", "LOCAL_EMISSAO_CIDADE"}, {"edtLocalEmissaoUf", "UF", "LOCAL_EMISSAO_UF"},
          {"edtInicioPrestacaoCidade", "Cidade", "INICIO_PRESTACAO_CIDADE"}, {"edtInicioPrestacaoUf", "UF", "INICIO_PRESTACAO_UF"},
          {"edtFimPrestacaoCidade", "Cidade", "FIM_PRESTACAO_CIDADE"}, {"edtFimPrestacaoUf", "UF", "FIM_PRESTACAO_UF"},
          {"edtValorCarga", "Valor Carga", "VALOR_TOTAL_CARGA"}, {"edtProdutoPredominante", "Produto Predominante", "PRODUTO_PREDOMINANTE"}})
        campo(geral, *campos, QLatin1String(nome), QString::fromUtf8(rotulo), DS_PrincipalTMP_CTE, QLatin1String(coluna), true)
            ->setTabStop(false);
    FormColumn(*this).addWidget(geral);
    auto* carga = new QWidget(this);
    grdCarga = grade(carga, "grdCarga", Q_Carga_TMP_Cte,
                     {{"CODIGO_UNIDADE_MEDIDA", "Unidade Medida"}, {"DESCRICAO_UNIDADE_MEDIDA", "Tipo da Unidade"},
                      {"QUANTIDADE", "Quantidade"}});
    FormColumn(*this).addWidget(carga);
    PgC_Documentos = new ui::TPageControl(this, QStringLiteral("PgC_Documentos"));
    tbsNFe = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNFe"), QStringLiteral("NF-e"));
    tbsNotaFiscal = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNotaFiscal"), QStringLiteral("Nota Fiscal ou Nota Produtor"));
    tbsOutros = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsOutros"), QStringLiteral("Declaração, Dutoviário ou Outros"));
    grdNFe = grade(tbsNFe, "grdNFe", Q_CteDocumentosNFe,
                   {{"NFE_CHAVE_ACESSO", "Chave de Acesso"}, {"NUMERO_NOTA_NFE", "Número NF"}, {"NFE_PIN", "PIN"},
                    {"INSCRICAO_ESTADUAL", "Inscrição Estadual"}});
    grdNotaFiscal = grade(tbsNotaFiscal, "grdNotaFiscal", Q_CteDocumentosNotaFiscal,
                          {{"SERIE", "Série"}, {"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"VALOR_ICMS", "Valor ICMS"},
                           {"VALOR_ICMS_ST", "Valor ICMS ST"}, {"VALOR_TOTAL", "Valor Nota"}});
    grdOutros = grade(tbsOutros, "grdOutros", Q_CteDocumentosOutros,
                      {{"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_PREVISAO_ENTREGA", "Previsão de Entrega"},
                       {"VALOR_TOTAL", "Valor Total"}});
    FormColumn(*this).addWidget(PgC_Documentos);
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
    documentos->Close();
    documentos->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    documentos->Open();
}

} // namespace zorva
