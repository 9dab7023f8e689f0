// The RPS text of a service invoice: the standard form, or the city form of Birigui with its
// invoices and service items in blocks; the print data, the printer line and the e-mail lines.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "edoc/manager/DocumentoTX2.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace zorva {

namespace {

// The joins both tag queries share: the invoice, its service items, its outgoing note, the
// company with its city (through its postal code), the recipient and the NF-e parameters.
const char* const kJuncoesRps =
    "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
    "  JOIN ZORVA_NFE.ITEM_NOTA i ON i.id_nota_fiscal = nf.id_nota_fiscal\n"
    "  JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = nf.codigo_empresa\n"
    "  LEFT JOIN ZORVA_FIN.CEP ce ON ce.cep = e.cep\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE cid ON cid.id_cidade = ce.codigo_cidade\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE ent ON ent.id_entidade = nf.id_entidade_dest\n"
    "  LEFT JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n";

const char* const kImpostosRps =
    "       SUM(ROUND(i.base_calculo_pis * i.aliquota_pis_v310 / 100, 2)) \"%1\",\n"
    "       SUM(ROUND(i.base_calculo_cofins * i.aliquota_cofins_v310 / 100, 2)) \"%2\",\n"
    "       SUM(ROUND(i.total_item * s.csll / 100, 2)) \"%3\",\n"
    "       SUM(ROUND(i.total_item * s.irrf / 100, 2)) \"%4\",\n"
    "       SUM(ROUND(i.total_item * s.inss / 100, 2)) \"%5\",\n";

const char* const kInscricaoPrestador =
    "CASE WHEN p.identificacao_ambiente_nfe = 2 THEN '555555' ELSE e.inscricao_municipal END";

QString sqlTagsNFSe()
{
    return QStringLiteral(
               "SELECT nf.numero_documento \"NumeroRps\", nf.serie \"SerieRps\", nf.data_emissao \"DataEmissao\",\n"
               "       6 \"TipoTributacao\", cid.codigo_municipio_ibge \"CodigoCidadePrestacao\",\n"
               "       nf.nome_dest \"RazaoSocialTomador\", nf.logradouro_dest \"EnderecoTomador\", nf.numero_dest \"NumeroTomador\",\n"
               "       nf.municipio_dest \"DescricaoCidadeTomador\", nf.codigo_municipio_dest \"CodigoCidadeTomador\",\n"
               "       nf.uf_dest \"UfTomador\", nf.pais_dest \"PaisTomador\", nf.telefone_dest \"TelefoneTomador\",\n"
               "       nf.cep_dest \"CepTomador\", nf.bairro_dest \"BairroTomador\", nf.cnpj_cpf_dest \"CpfCnpjTomador\",\n"
               "       nf.inscricao_estadual_dest \"InscricaoEstadualTomador\",\n"
               "       %1 \"InscricaoMunicipalPrestador\", e.razao_social \"razaoSocialPrestador\",\n"
               "       ns.codigo_atividade_servico \"CodigoTributacaoMunicipio\", ent.inscricao_municipal \"InscricaoMunicipalTomador\",\n")
               .arg(QLatin1String(kInscricaoPrestador))
        + QString::fromLatin1(kImpostosRps).arg(QStringLiteral("ValorPis"), QStringLiteral("ValorCofins"), QStringLiteral("ValorCsll"),
                                                QStringLiteral("ValorIr"), QStringLiteral("ValorInss"))
        + QStringLiteral(
              "       SUM(i.quantidade) \"QuantidadeServicos\", MAX(i.descricao) \"DiscriminacaoServico\",\n"
              "       MAX(i.valor_unitario) \"ValorUnitarioServico\", MAX(s.aliquota_issqn_nfe) \"AliquotaISS\", 2 \"IssRetido\",\n"
              "       nf.id_nota_fiscal \"idIntegracao\",\n"
              "       :DADOS_IMPRESSAO || '|Observacao=' || ns.observacoes_corpo \"dadosimpressao\",\n"
              "       nf.id_nota_fiscal\n")
        + QString::fromLatin1(kJuncoesRps)
        + QStringLiteral(
              " WHERE nf.id_nota_fiscal = :id_nota AND NVL(UPPER(e.cidade), ' ') <> 'BIRIGUI'\n"
              " GROUP BY nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.data_emissao, cid.codigo_municipio_ibge, nf.nome_dest,\n"
              "          nf.logradouro_dest, nf.numero_dest, nf.municipio_dest, nf.codigo_municipio_dest, nf.uf_dest, nf.pais_dest,\n"
              "          nf.telefone_dest, nf.cep_dest, nf.bairro_dest, nf.cnpj_cpf_dest, nf.inscricao_estadual_dest,\n"
              "          p.identificacao_ambiente_nfe, e.inscricao_municipal, e.razao_social, ns.codigo_atividade_servico,\n"
              "          ent.inscricao_municipal, ns.observacoes_corpo");
}

QString sqlTagsNFSeBirigui()
{
    return QStringLiteral(
               "SELECT nf.numero_documento \"Numerort\", nf.serie \"codigoseriert\", nf.data_emissao \"DataEmissaoRT\",\n"
               "       0 \"NumeroNfd\", nf.serie \"CodSerieDocumento\", MAX(s.codigo_natureza_operacao) \"CodNaturezaOperacao\",\n"
               "       cid.codigo_municipio_ibge \"CodigoCidade\", %1 \"InscricaoMunicipalEmissor\",\n"
               "       nf.data_emissao \"DataEmissao\", nf.nome_dest \"RazaoTomador\", nf.nome_dest \"NomeFantasiaTomador\",\n"
               "       nf.logradouro_dest \"EnderecoTomador\", nf.numero_dest \"NumeroEnderecoTomador\", nf.municipio_dest \"CidadeTomador\",\n"
               "       nf.uf_dest \"EstadoTomador\", nf.pais_dest \"PaisTomador\", nf.telefone_dest \"FoneTomador\",\n"
               "       nf.telefone_dest \"FaxTomador\", nf.cep_dest \"CepTomador\", nf.bairro_dest \"BairroTomador\",\n"
               "       e.email_financeiro \"EmailTomador\", nf.tipo_dest \"tppessoa\", nf.cnpj_cpf_dest \"CpfCnpjTomador\",\n"
               "       nf.inscricao_estadual_dest \"InscricaoEstadualTomador\", ent.inscricao_municipal \"InscricaoMunicipalTomador\",\n"
               "       ns.observacoes_corpo \"Observacao\",\n")
               .arg(QLatin1String(kInscricaoPrestador))
        + QString::fromLatin1(kImpostosRps).arg(QStringLiteral("Pis"), QStringLiteral("Cofins"), QStringLiteral("Csll"),
                                                QStringLiteral("Irrf"), QStringLiteral("Inss"))
        + QStringLiteral(
              "       0 \"TotalDeducoesConstrucao\", 'True' \"TributadoNoMunicipio\", :DADOS_IMPRESSAO \"DADOSIMPRESSAO\",\n"
              "       nf.id_nota_fiscal \"idIntegracao\", '' \"RazaoTransportadora\", '' \"CpfCnpjTransportadora\",\n"
              "       '' \"EnderecoTransportadora\", '' \"DescDeducoesConstrucao\",\n"
              "       nf.id_nota_fiscal\n")
        + QString::fromLatin1(kJuncoesRps)
        + QStringLiteral(
              " WHERE nf.id_nota_fiscal = :id_nota AND UPPER(e.cidade) = 'BIRIGUI'\n"
              " GROUP BY nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.data_emissao, cid.codigo_municipio_ibge,\n"
              "          p.identificacao_ambiente_nfe, e.inscricao_municipal, nf.nome_dest, nf.logradouro_dest, nf.numero_dest,\n"
              "          nf.municipio_dest, nf.uf_dest, nf.pais_dest, nf.telefone_dest, nf.cep_dest, nf.bairro_dest,\n"
              "          e.email_financeiro, nf.tipo_dest, nf.cnpj_cpf_dest, nf.inscricao_estadual_dest, ent.inscricao_municipal,\n"
              "          ns.observacoes_corpo");
}

const char* const kSqlItensNFSeBirigui =
    "SELECT i.quantidade \"Quantidade\", i.descricao \"Descricao\", ns.codigo_atividade_servico \"Codatividade\",\n"
    "       i.valor_unitario \"ValorUnitario\", s.aliquota_issqn_nfe \"Aliquota\", 'False' \"ImpostoRetido\",\n"
    "       s.id_item_nota_servico\n"
    "  FROM ZORVA_NFE.ITEM_NOTA i\n"
    "  JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = i.id_nota_fiscal\n"
    " WHERE i.id_nota_fiscal = :id_nota\n"
    " ORDER BY s.id_item_nota_servico";

// The receivable titles of the invoice's outgoing note.
const char* const kTitulosNota =
    "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt ON rt.sequencial_nota = ns.sequencial_nota\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n"
    "  LEFT JOIN ZORVA_FIN.CLIENTE c ON c.codigo_cliente = t.codigo_cliente\n"
    " WHERE ns.id_nota_fiscal = :id_nota\n";

QString sqlDadosImpressaoNFSe()
{
    return QStringLiteral(
               "SELECT 'NumeroFatura=' || MAX(t.numero_titulo) || '|ValorTotalLiquido=' || SUM(t.valor)\n"
               "       || '|DataVencimentoFatura=' || CASE WHEN COUNT(*) = 1 THEN TO_CHAR(MAX(t.data_vencimento), 'DD/MM/YYYY')\n"
               "                                           ELSE 'Parcelado' END\n"
               "       || '|PrestacaoServ=xxxxx' || '|ValorExtenso=' || TRIM(ZORVA.EXTENSO(SUM(t.valor)))\n"
               "       || '|EndCobranca=' || NVL(MAX(c.endereco_cobranca), MAX(c.endereco)) DADOSIMPRESSAO\n")
        + QString::fromLatin1(kTitulosNota) + QStringLiteral(" GROUP BY ns.id_nota_fiscal");
}

QString sqlFaturaNFSe()
{
    return QStringLiteral("SELECT t.valor, t.numero_titulo, TO_CHAR(t.data_vencimento, 'DD/MM/YYYY') data_vencimento,\n"
                          "       (SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA n2\n"
                          "          JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r2 ON r2.sequencial_nota = n2.sequencial_nota\n"
                          "         WHERE n2.id_nota_fiscal = :id_nota) cont\n")
        + QString::fromLatin1(kTitulosNota) + QStringLiteral(" ORDER BY t.data_vencimento, t.numero_titulo");
}

} // namespace

void TF_eDoc::CriaConsultasRpsNFSe()
{
    Q_TagsNFSe = CriaConsultaTela(this, QStringLiteral("Q_TagsNFSe"), sqlTagsNFSe());
    Q_TagsNFSeBirigui = CriaConsultaTela(this, QStringLiteral("Q_TagsNFSeBirigui"), sqlTagsNFSeBirigui());
    Q_ItensNFSeBirigui = CriaConsultaTela(this, QStringLiteral("Q_ItensNFSeBirigui"), QString::fromUtf8(kSqlItensNFSeBirigui));
    Q_DadosImpressaoNFSe = CriaConsultaTela(this, QStringLiteral("Q_DadosImpressaoNFSe"), sqlDadosImpressaoNFSe());
    Q_FaturaNFSe = CriaConsultaTela(this, QStringLiteral("Q_FaturaNFSe"), sqlFaturaNFSe());
}

void TF_eDoc::gerarNFSe(TNFe& nfe)
{
    QStringList t{QStringLiteral("INCLUIRRPS")};
    const bool formaCidade = formaCidadeNFSe();
    abrir(*Q_DadosImpressaoNFSe, QStringLiteral("id_nota"), nfe.id_nota);
    QVariant dados = Q_DadosImpressaoNFSe->IsEmpty() ? QVariant()
                                                     : Q_DadosImpressaoNFSe->FieldByName(QStringLiteral("DADOSIMPRESSAO")).Value();
    if (!formaCidade) {
        if (dados.isNull() || dados.toString().isEmpty())
            dados = QStringLiteral(" ");
        Q_TagsNFSe->Close();
        Q_TagsNFSe->ParamByName(QStringLiteral("DADOS_IMPRESSAO")).SetAsString(dados.toString());
        Q_TagsNFSe->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nfe.id_nota);
        Q_TagsNFSe->Open();
        if (!Q_TagsNFSe->IsEmpty())
            gerarTagsTX2(t, *Q_TagsNFSe);
        gerarTagImpressoraNFSe(t);
        gerarTagsEmailNFSe(t, nfe.id_nota);
        t << QStringLiteral("SALVARRPS");
    } else {
        Q_TagsNFSeBirigui->Close();
        Q_TagsNFSeBirigui->ParamByName(QStringLiteral("DADOS_IMPRESSAO")).SetValue(dados);
        Q_TagsNFSeBirigui->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nfe.id_nota);
        Q_TagsNFSeBirigui->Open();
        if (!Q_TagsNFSeBirigui->IsEmpty())
            gerarTagsTX2(t, *Q_TagsNFSeBirigui);
        gerarTagImpressoraNFSe(t);
        t << QStringLiteral("SALVARRPS");
        abrir(*Q_FaturaNFSe, QStringLiteral("id_nota"), nfe.id_nota);
        if (!Q_FaturaNFSe->IsEmpty() && Q_FaturaNFSe->FieldByName(QStringLiteral("cont")).AsInteger() > 1)
            for (Q_FaturaNFSe->First(); !Q_FaturaNFSe->Eof(); Q_FaturaNFSe->Next())
                t << QStringLiteral("INCLUIRFATURA")
                  << QStringLiteral("NumFatura=") + Q_FaturaNFSe->FieldByName(QStringLiteral("numero_titulo")).AsString()
                  << QStringLiteral("VencimentoFatura=") + Q_FaturaNFSe->FieldByName(QStringLiteral("data_vencimento")).AsString()
                  << QStringLiteral("ValorFatura=") + Q_FaturaNFSe->FieldByName(QStringLiteral("valor")).AsString()
                  << QStringLiteral("SALVARFATURA");
        abrir(*Q_ItensNFSeBirigui, QStringLiteral("id_nota"), nfe.id_nota);
        for (Q_ItensNFSeBirigui->First(); !Q_ItensNFSeBirigui->Eof(); Q_ItensNFSeBirigui->Next()) {
            t << QStringLiteral("INCLUIRSERVICO");
            gerarTagsTX2(t, *Q_ItensNFSeBirigui);
            t << QStringLiteral("SALVARSERVICO");
        }
        gerarTagsEmailNFSe(t, nfe.id_nota);
    }
    nfe.NFe = t;
    // A failure to keep the text does not stop the send.
    try {
        db::Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :texto WHERE id_nota_fiscal = :id"),
                       {{QStringLiteral("texto"), textoTX2(t)}, {QStringLiteral("id"), nfe.id_nota}});
    } catch (const std::exception&) {
    }
}

void TF_eDoc::gerarTagImpressoraNFSe(QStringList& t)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT NVL(utiliza_impressao_edoc, 0), impressora FROM ZORVA.USUARIO_PREFERENCIAS "
                                            "WHERE id_entidade = :id_entidade"));
    q.bind(QStringLiteral("id_entidade"), vIdEntidadeUsuario);
    q.exec();
    if (!q.next())
        return;
    const int utiliza = q.value(0).toInt();
    if (utiliza == 0 || (utiliza == 1 && ComboBoxImpressoras->ItemIndex() <= 0))
        return;
    t << QStringLiteral("IMPRESSORA=") + q.value(1).toString();
}

void TF_eDoc::gerarTagsEmailNFSe(QStringList& t, int idNota)
{
    QString destinatario, transportadora, numero;
    buscarEmailsNFe(idNota, destinatario, transportadora, numero);
    const QString d = destinatario.replace(QLatin1Char(','), QLatin1Char(';'));
    const QString c = transportadora.replace(QLatin1Char(','), QLatin1Char(';'));
    if (d.trimmed().isEmpty() && c.trimmed().isEmpty())
        return;
    if (!d.trimmed().isEmpty() && !c.trimmed().isEmpty())
        t << QStringLiteral("EmailDestinatario=") + d << QStringLiteral("EmailCCo=") + c;
    else
        t << QStringLiteral("EmailDestinatario=") + (d.trimmed().isEmpty() ? c : d);
    t << QStringLiteral("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : ") + numero
      << QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal de Serviço Eletrônica ");
}

} // namespace zorva
