/*
 * Builds the tables that pair a dataset column with a field name of the boleto service and the
 * type it is written as. Each table is a function-local static, filled on the first call and
 * handed out by const reference, so callers share one copy instead of building their own. Two
 * helpers do the assembly: one turns a list of service names into entries without a column, the
 * other appends one list to another, so that runs of different types keep their order.
 */
#include "U_MapeamentoDadosPlugBoleto.h"

namespace zorva {

namespace {

// The entries made here have an empty column name, so the table ties them to no dataset column.
// One type holds for the whole list, which is why a table with mixed types needs several calls.
TMapaCampos textos(std::initializer_list<const char*> campos, TJSONTipoCampo tipo = tpString)
{
    TMapaCampos mapa;
    for (const char* campo : campos)
        mapa.emplace_back(QString(), QString::fromLatin1(campo), tipo);
    return mapa;
}

// Appends in order and removes nothing: a service name present in both lists would end up in the
// map twice.
void junta(TMapaCampos& mapa, const TMapaCampos& mais)
{
    mapa.insert(mapa.end(), mais.begin(), mais.end());
}

} // namespace

const TMapaCampos& MapaInclusaoPlugBoleto()
{
    static const TMapaCampos mapa = [] {
        // Column on the left, service field on the right. The columns must match the aliases of
        // the row being sent, such as those in SqlParametrosPlugBoleto: renaming VALOR there
        // without changing it here cuts the link to TituloValor. An empty left side names no
        // column.
        const std::pair<const char*, const char*> colunas[] = {
            {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
            {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
            {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
            {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
            {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
            {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
            {"EMAIL_FINANCEIRO", "SacadoEmail"},
            {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
            {"BAIRRO", "SacadoEnderecoBairro"},
            {"CEP", "SacadoEnderecoCep"},
            {"CIDADE", "SacadoEnderecoCidade"},
            {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
            {"ENDERECO", "SacadoEnderecoLogradouro"},
            {"SacadoEnderecoPais", "SacadoEnderecoPais"},
            {"UF", "SacadoEnderecoUf"},
            {"NOME_CLIENTE", "SacadoNome"},
            {"SacadoTelefone", "SacadoTelefone"},
            {"SacadoCelular", "SacadoCelular"},
            {"DATA_EMISSAO", "TituloDataEmissao"},
            {"DATA_VENCIMENTO", "TituloDataVencimento"},
            {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
            {"NUMERO_TITULO", "TituloNumeroDocumento"},
            {"VALOR", "TituloValor"},
            {"ACEITE_COBRANCA", "TituloAceite"},
            {"TituloDocEspecie", "TituloDocEspecie"},
            {"", "TituloCodDesconto"},
            {"DATA_DESCONTO", "TituloDataDesconto"},
            {"DESCONTO", "TituloValorDescontoTaxa"},
            {"", "TituloCodDesconto2"},
            {"", "TituloDataDesconto2"},
            {"", "TituloValorDescontoTaxa2"},
            {"", "TituloCodigoJuros"},
            {"", "TituloDataJuros"},
            {"", "TituloValorJuros"},
            {"TituloCodigoMulta", "TituloCodigoMulta"},
            {"TituloDataMulta", "TituloDataMulta"},
            {"MULTA", "TituloValorMultaTaxa"},
            {"TituloCodProtesto", "TituloCodProtesto"},
            {"DIAS_PROTESTO", "TituloPrazoProtesto"},
        };
        TMapaCampos m;
        // Only TituloValor gets tpMoney. The string_view makes the test compare characters; two
        // plain char pointers would compare addresses.
        for (const auto& [coluna, api] : colunas)
            m.emplace_back(QString::fromLatin1(coluna), QString::fromLatin1(api), api == std::string_view("TituloValor") ? tpMoney : tpString);
        junta(m, textos({"TituloCodBaixaDevolucao", "TituloPrazoBaixa", "TituloSacadorAvalista", "TituloSacadorAvalistaEndereco",
                         "TituloSacadorAvalistaCidade", "TituloSacadorAvalistaCEP", "TituloSacadorAvalistaUF",
                         "TituloInscricaoSacadorAvalista", "TituloEmissaoBoleto", "TituloCategoria", "TituloPostagemBoleto",
                         "TituloCodEmissaoBloqueto", "TituloOutrosAcrescimos", "TituloInformacoesAdicionais", "TituloInstrucoes",
                         "TituloParcela", "TituloVariacaoCarteira", "TituloCodigoReferencia", "TituloTipoCobranca"}));
        return m;
    }();
    return mapa;
}

const TMapaCampos& MapaImpressaoPlugBoleto()
{
    // A single entry is enough because the ids to print do not come from a column:
    // MontaJSONImpressao adds them under "Boletos".
    static const TMapaCampos mapa{{QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"), QStringLiteral("TipoImpressao"), tpInteger}};
    return mapa;
}

const TMapaCampos& MapaCedentePlugBoleto()
{
    static const TMapaCampos mapa =
        textos({"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ", "CedenteEnderecoLogradouro", "CedenteEnderecoNumero",
                "CedenteEnderecoComplemento", "CedenteEnderecoBairro", "CedenteEnderecoCEP", "CedenteEnderecoCidadeIBGE",
                "CedenteTelefone", "CedenteEmail"});
    return mapa;
}

const TMapaCampos& MapaContaPlugBoleto()
{
    static const TMapaCampos mapa = [] {
        TMapaCampos m = textos({"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV", "ContaTipo",
                                "ContaCodigoBeneficiario", "ContaCodigoEmpresa"});
        junta(m, textos({"ContaValidacaoAtiva", "ContaImpressaoAtualizada"}, tpBoolean));
        return m;
    }();
    return mapa;
}

const TMapaCampos& MapaConvenioPlugBoleto()
{
    static const TMapaCampos mapa = [] {
        TMapaCampos m = textos({"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie", "ConvenioPadraoCNAB"});
        // The type changes in the middle of the list, so the map is appended in runs;
        // ConvenioNumeroRemessa is text between two boolean fields and needs a call of its own.
        junta(m, textos({"ConvenioReiniciarDiariamente"}, tpBoolean));
        junta(m, textos({"ConvenioNumeroRemessa"}));
        junta(m, textos({"ConvenioUtilizaVan"}, tpBoolean));
        junta(m, textos({"Conta", "ConvenioDensidaDeRemessa"}, tpInteger));
        junta(m, textos({"ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret", "ConvenioEstacao"}));
        return m;
    }();
    return mapa;
}

} // namespace zorva
