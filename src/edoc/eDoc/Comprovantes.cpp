// Delivery receipts ("Comprovante de Entrega") of the selected outgoing invoices, two copies of
// each block of item rows per page, and the list of invoice stubs ("Relação de Canhotos") that
// the customers sign, each stub with the access key as a Code 128 bar code.
#include "edoc/eDoc/U_eDoc.h"

#include "edoc/printing/U_eDoc_Impressao_Comprovantes.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/report/Spooler.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

constexpr int kChaveSelecao = 1;
constexpr int kChaveComprovantes = 13;
// The height of one item row of a receipt, millimetres.
constexpr double kLinhaItem = 4;

const QString kItensNumerados = QStringLiteral(
    "(SELECT COUNT(*) FROM ZORVA_NFE.ITEM_NOTA X WHERE X.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND X.ID_ITEM_NOTA <= I.ID_ITEM_NOTA)");
const QString kValorItem = QStringLiteral(
    "ROUND(DECODE(I.UNIDADE_MEDIDA, 'KG', I.QUANTIDADE, I.QUANTIDADE_COMERCIAL) * I.VALOR_UNITARIO + NVL(I.VALOR_ICMS_ST, 0), 2)");

QString sqlQuebra()
{
    return QStringLiteral(
               "SELECT B.ID_NOTA_FISCAL, B.QUEBRA,\n"
               "       (SELECT TRUNC((COUNT(*) - 1) / 13) + 1 FROM ZORVA_NFE.ITEM_NOTA T WHERE T.ID_NOTA_FISCAL = B.ID_NOTA_FISCAL) QUEBRA_FINAL,\n"
               "       B.QUEBRA * :linhas - (:linhas - 1) INICIO_SELECAO, B.QUEBRA * :linhas FIM_SELECAO\n"
               "  FROM (SELECT DISTINCT I.ID_NOTA_FISCAL, TRUNC((%1 - 1) / :linhas) + 1 QUEBRA\n"
               "          FROM ZORVA_NFE.ITEM_NOTA I\n"
               "          JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\n"
               "         WHERE I.ID_NOTA_FISCAL IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1)) B\n"
               " ORDER BY B.ID_NOTA_FISCAL, B.QUEBRA")
        .arg(kItensNumerados);
}

QString sqlComprovante()
{
    return QStringLiteral(
               "SELECT * FROM (\n"
               "SELECT %1 LINHA, NF.ID_NOTA_FISCAL, NF.CODIGO_EMPRESA CODIGO_EMITENTE, NF.NOME_EMIT NOME_EMITENTE,\n"
               "       NF.ESPECIE || ' ' || NF.NUMERO_DOCUMENTO DOCUMENTO, NF.CNPJ_CPF_DEST CNPJ_CLIENTE,\n"
               "       NF.ID_ENTIDADE_DEST || ' - ' || NF.NOME_DEST DESCRICAO, ENT.FANTASIA,\n"
               "       NF.LOGRADOURO_DEST || ', ' || NF.NUMERO_DEST || ' - ' || NF.BAIRRO_DEST ENDERECO1,\n"
               "       'CEP ' || NF.CEP_DEST || ' - ' || NF.MUNICIPIO_DEST || '/' || NF.UF_DEST ENDERECO2,\n"
               "       'Fone:' || NF.TELEFONE_DEST TELEFONES, NF.DATA_EMISSAO, NS.NUMERO_PEDIDO SEQUENCIAL_PEDIDO,\n"
               "       P.SEQUENCIAL_CATEGORIA_PEDIDO, EC.DESCRICAO ESPECIE_COBRANCA, NF.DESC_MEIO_PAGAMENTO_SEFAZ CONDICAO_PAGAMENTO,\n"
               "       I.CODIGO_PRODUTO, I.DESCRICAO DESCRICAO_PRODUTO, I.QUANTIDADE_COMERCIAL QUANTIDADE_VOLUMES,\n"
               "       I.QUANTIDADE PESO, I.UNIDADE_MEDIDA, I.VALOR_UNITARIO, NVL(I.VALOR_ICMS_ST, 0) VALOR_ICMS_ST,\n"
               "       NS.SEQUENCIAL_ROMANEIO ORDEM_CARREGAMENTO, NF.PLACA PLACA_VEICULO, NS.SEQUENCIAL_ROMANEIO,\n"
               "       %2 VALOR_TOTAL, 1 ITENS\n"
               "  FROM ZORVA_NFE.ITEM_NOTA I\n"
               "  JOIN ZORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\n"
               "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL\n"
               "  LEFT JOIN ZORVA_VEN.PEDIDO P ON P.NUMERO_PEDIDO = NS.NUMERO_PEDIDO\n"
               "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.CODIGO_ESPECIE = NS.ESPECIE_COBRANCA\n"
               "  LEFT JOIN ZORVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = NF.ID_ENTIDADE_DEST\n"
               " WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal)\n"
               " WHERE LINHA BETWEEN :inicio AND :fim\n"
               " ORDER BY LINHA")
        .arg(kItensNumerados, kValorItem);
}

QString sqlTotal()
{
    return QStringLiteral(
               "SELECT COUNT(*) ITENS, SUM(I.QUANTIDADE_COMERCIAL) VOLUMES, SUM(I.QUANTIDADE) PESO, SUM(%1) VALOR_TOTAL,\n"
               "       MAX(NF.NOME_DEST) NOME_CLIENTE, MAX(NF.CNPJ_CPF_DEST) CNPJ_CLIENTE,\n"
               "       MAX(NF.ESPECIE || ' ' || NF.NUMERO_DOCUMENTO) DOCUMENTO, MAX(NF.DATA_EMISSAO) DATA_EMISSAO,\n"
               "       MAX(NS.NUMERO_PEDIDO) SEQUENCIAL_PEDIDO\n"
               "  FROM ZORVA_NFE.ITEM_NOTA I\n"
               "  JOIN ZORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL\n"
               "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL\n"
               " WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal")
        .arg(kValorItem);
}

const QString kSqlTitulos = QStringLiteral(
    "SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA = T.SEQUENCIAL_NOTA\n"
    " WHERE NS.ID_NOTA_FISCAL = :ID_NOTA_FISCAL ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO");

const QString kSqlCanhotos = QStringLiteral(
    "SELECT NF.CNPJ_CPF_DEST CNPJ_CLIENTE, NF.NOME_DEST NOME_CLIENTE, NF.NUMERO_DOCUMENTO, NF.SERIE, NF.DATA_EMISSAO,\n"
    "       NF.VALOR_TOTAL, NF.PLACA, NVL(NS.SEQUENCIAL_ROMANEIO, 0) SEQUENCIAL_ROMANEIO, NF.SITUACAO,\n"
    "       NF.CHAVE_ACESSO CODBARRA, E.RAZAO_SOCIAL NOME_EMPRESA, '' AGENTE, NS.NUMERO_PEDIDO PEDIDO,\n"
    "       EC.DESCRICAO ESPECIE_COBRANCA, 'SÉRIE : ' || NF.SERIE SERIE_TEXTO, 'No. ' || NF.NUMERO_DOCUMENTO NUMERO_TEXTO,\n"
    "       USER USUARIO\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL NF\n"
    "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NF.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.CODIGO_ESPECIE = NS.ESPECIE_COBRANCA\n"
    " WHERE NF.ID_NOTA_FISCAL IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 13)\n"
    "   AND NF.ESPECIE = 'NFe'\n"
    " ORDER BY 8, NF.DATA_EMISSAO, NF.NUMERO_DOCUMENTO");

const QString kSqlRastreabilidade = QStringLiteral(
    "SELECT NF.NOME_DEST CLIENTE, NF.CNPJ_CPF_DEST CNPJ_CLIENTE, NF.DESC_MEIO_PAGAMENTO_SEFAZ CONDICAO_PAGAMENTO,\n"
    "       NS.NUMERO_PEDIDO PEDIDO, NF.NUMERO_DOCUMENTO NOTA, NF.DATA_EMISSAO, A.ESPECIE, A.SEQUENCIA_ABATE, A.DATA_ABATE,\n"
    "       A.QUANTIDADE, PR.CODIGO_PRODUTO PRODUTO, A.PESO, A.VALOR_UNITARIO, ROUND(A.PESO * A.VALOR_UNITARIO, 2) VALOR_TOTAL\n"
    "  FROM ZORVA_PEC.ABATE A\n"
    "  JOIN ZORVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = A.SEQUENCIAL_ITEM_PEDIDO\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.NUMERO_PEDIDO = IP.NUMERO_PEDIDO\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
    "  JOIN ZORVA_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = NF.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = A.SEQUENCIAL_PRODUTO\n"
    " WHERE IP.NUMERO_PEDIDO IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 13)\n"
    "   AND PV.IMP_RASTREAB_COMPROV_ENTREGA = 1\n"
    " ORDER BY NF.NOME_DEST, A.SEQUENCIA_ABATE");

report::LabelItem& rotulo(report::Band& banda, const QString& texto, double x, double y, double largura, double tamanho = 8,
                          bool negrito = false)
{
    auto& l = banda.add<report::LabelItem>();
    l.text = texto;
    l.font.size = tamanho;
    l.font.bold = negrito;
    l.setGeometry(x, y, largura, tamanho * 0.5);
    return l;
}

report::FieldItem& campo(report::Band& banda, const QString& dataset, const QString& nome, double x, double y, double largura,
                         const QString& formato = {}, report::Align alinhamento = report::Align::Left)
{
    auto& f = banda.add<report::FieldItem>(nome);
    f.dataset = dataset;
    f.field = nome;
    f.displayFormat = formato;
    f.align = alinhamento;
    f.font.size = 8;
    f.setGeometry(x, y, largura, 4);
    return f;
}

void traco(report::Band& banda, double x, double y, double largura)
{
    auto& l = banda.add<report::LineItem>();
    l.setGeometry(x, y, largura, 1);
}

void imprimeOuMostra(report::Report& relatorio, bool visualiza)
{
    if (visualiza) {
        MostraRelatorio(relatorio);
        return;
    }
    try {
        report::Spooler::instance().print(relatorio.generate(), report::Printer().job(relatorio.title));
    } catch (const report::ReportError& e) {
        // A printer that is not there: said, and nothing printed.
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

const QString kComprovante = QStringLiteral("Q_Comprovante");
const QString kTotal = QStringLiteral("Q_ComprovanteTotal");

} // namespace

void TF_eDoc::criaComprovantes()
{
    Q_ComprovanteQuebra = CriaConsultaTela(this, QStringLiteral("Q_ComprovanteQuebra"), sqlQuebra());
    Q_Comprovante = CriaConsultaTela(this, QStringLiteral("Q_Comprovante"), sqlComprovante());
    Q_ComprovanteTitulos = CriaConsultaTela(this, QStringLiteral("Q_ComprovanteTitulos"), kSqlTitulos);
    Q_ComprovanteTotal = CriaConsultaTela(this, QStringLiteral("Q_ComprovanteTotal"), sqlTotal());
    Q_Canhotos = CriaConsultaTela(this, QStringLiteral("Q_Canhotos"), kSqlCanhotos);
    Q_ComprovanteRastreabilidade = CriaConsultaTela(this, QStringLiteral("Q_ComprovanteRastreabilidade"), kSqlRastreabilidade);
    btnComprovante->OnClick = ui::handler(this, &TF_eDoc::btnComprovanteClick);
    btnComprovantePy->OnClick = ui::handler(this, &TF_eDoc::btnComprovanteClick);
}

int TF_eDoc::geraDocSemValidadeFiscal(double id)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT NVL(MAX(CP.GERA_DOC_SEM_VALIDADE_FISCAL), 0) FROM ZORVA_MAT.NOTA_SAIDA NS "
                                            "JOIN ZORVA_VEN.PEDIDO P ON P.NUMERO_PEDIDO = NS.NUMERO_PEDIDO "
                                            "JOIN ZORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO "
                                            "WHERE NS.ID_NOTA_FISCAL = :id"),
                             {{QStringLiteral("id"), qint64(id)}})
        .toInt();
}

void TF_eDoc::btnComprovanteClick(QObject*)
{
    db::Dataset* selecao = selecionarNFe();
    if (!selecao || !selecao->Active() || selecao->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para Impressão do Comprovante!"), ui::mtWarning, ui::mbOK);
        return;
    }
    imprimirComprovantes(*selecao);
}

void TF_eDoc::imprimirComprovantes(db::Dataset& selecao)
{
    try {
        QStringList recusados;
        QList<qint64> aceitos;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            const qint64 id = selecao.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat();
            const QString situacao = selecao.FieldByName(QStringLiteral("SITUACAO")).AsString();
            if (selecao.FieldByName(QStringLiteral("FORMA_EMISSAO")).AsInteger() == 1
                && !QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("G")}.contains(situacao)
                && geraDocSemValidadeFiscal(double(id)) == 0)
                recusados << selecao.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsString();
            else
                aceitos << id;
        }
        if (!recusados.isEmpty()) {
            ui::MessageDlg(QStringLiteral("Os Documentos ") + recusados.join(QStringLiteral(", "))
                               + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!")
                               + QLatin1Char('\n') + QStringLiteral("OS outros Documentos Selecionados foram impressos!"),
                           ui::mtWarning, ui::mbOK);
            // The warning tells the user the others were printed: only they stay in the selection.
            LimpaClausulaIn(kChaveSelecao);
            for (qint64 id : aceitos)
                GravaClausulaIn(kChaveSelecao, double(id));
            if (aceitos.isEmpty())
                return;
        }
        LimpaClausulaIn(kChaveComprovantes);
        TTemporario<TF_eDoc_Impressao_Comprovantes> opcoes(F_eDoc_Impressao_Comprovantes,
                                                           new TF_eDoc_Impressao_Comprovantes(this));
        if (opcoes->ShowModal() != ui::mrOk)
            return;
        const bool visualiza = opcoes->vVisualiza;
        if (opcoes->cbxComprovanteEntrega->isChecked())
            imprimeComprovante(13, visualiza);
        if (opcoes->cbxRelacaoCanhotos->isChecked())
            imprimeRelacaoCanhotos(visualiza);
    } catch (...) {
        // Whatever fails here ends the command without a word, as the selection warnings were
        // the only messages.
    }
}

void TF_eDoc::imprimeComprovante(int linhas, bool Visualiza)
{
    Q_ComprovanteQuebra->Close();
    Q_ComprovanteQuebra->ParamByName(QStringLiteral("linhas")).SetValue(linhas);
    Q_ComprovanteQuebra->Open();
    const bool imprimeRecibo =
        db::Query::scalar(BaseDados(), QStringLiteral("SELECT NVL(MAX(IMPRIME_RECIBO_PGTO_ENTREGA), 0) FROM ZORVA_VEN.PARAMETROS "
                                                      "WHERE CODIGO_EMPRESA = :e"),
                          {{QStringLiteral("e"), EmpresaAtual()}})
            .toInt()
        == 1;

    ppComprovante = std::make_shared<report::Report>();
    report::Report& r = *ppComprovante;
    r.name = QStringLiteral("ppComprovante");
    r.title = QStringLiteral("Comprovante de Entrega");
    r.dataset = QStringLiteral("Q_ComprovanteQuebra");
    r.printIfEmpty = false;
    report::bindDataset(r, r.dataset, *Q_ComprovanteQuebra);
    report::bindDataset(r, kComprovante, *Q_Comprovante);
    report::bindDataset(r, kTotal, *Q_ComprovanteTotal);
    const double largura = r.bandWidth();

    // Each block starts a page, headed by its number among the invoice's blocks.
    report::Group& bloco = r.addGroup(QStringLiteral("QUEBRA"));
    bloco.expression = [this] {
        return QVariant(Q_ComprovanteQuebra->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsString() + QLatin1Char('/')
                        + Q_ComprovanteQuebra->FieldByName(QStringLiteral("QUEBRA")).AsString());
    };
    bloco.header.newPage = true;
    bloco.header.height = 5;
    auto& pagina = rotulo(bloco.header, {}, largura - 30, 0, 30);
    pagina.align = report::Align::Right;
    bloco.header.beforePrint = [this, &pagina](report::Band&) {
        pagina.text = QStringLiteral("Pag. ") + Q_ComprovanteQuebra->FieldByName(QStringLiteral("QUEBRA")).AsString() + QLatin1Char('/')
                      + Q_ComprovanteQuebra->FieldByName(QStringLiteral("QUEBRA_FINAL")).AsString();
    };

    // ppDetailBand8BeforePrint: the block's rows and the invoice's titles.
    auto ultimoBloco = std::make_shared<bool>(true);
    r.detail().beforePrint = [this, ultimoBloco](report::Band&) {
        db::Dataset& quebra = *Q_ComprovanteQuebra;
        const QVariant nota = quebra.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).Value();
        Q_Comprovante->Close();
        Q_Comprovante->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(nota);
        Q_Comprovante->ParamByName(QStringLiteral("inicio")).SetValue(quebra.FieldByName(QStringLiteral("INICIO_SELECAO")).Value());
        Q_Comprovante->ParamByName(QStringLiteral("fim")).SetValue(quebra.FieldByName(QStringLiteral("FIM_SELECAO")).Value());
        Q_Comprovante->Open();
        if (!Q_Comprovante->IsEmpty())
            GravaClausulaIn(kChaveComprovantes, Q_Comprovante->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat());
        Q_ComprovanteTitulos->Close();
        Q_ComprovanteTitulos->ParamByName(QStringLiteral("ID_NOTA_FISCAL")).SetValue(nota);
        Q_ComprovanteTitulos->Open();
        *ultimoBloco = quebra.FieldByName(QStringLiteral("QUEBRA")).AsInteger()
                       == quebra.FieldByName(QStringLiteral("QUEBRA_FINAL")).AsInteger();
        Q_ComprovanteTotal->Close();
        Q_ComprovanteTotal->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(nota);
        Q_ComprovanteTotal->Open();
    };

    for (const QString& via : {QStringLiteral("1a. Via"), QStringLiteral("2a. Via")}) {
        report::SubDetail& recibo = r.addSubDetail(QStringLiteral("Via") + via.left(1), kComprovante);
        report::Band& cab = recibo.header;
        cab.height = 26;
        rotulo(cab, QStringLiteral("COMPROVANTE DE ENTREGA"), 0, 0, 90, 11, true);
        rotulo(cab, via, largura - 25, 0, 25, 9, true).align = report::Align::Right;
        campo(cab, kComprovante, QStringLiteral("NOME_EMITENTE"), 0, 6, 110);
        campo(cab, kComprovante, QStringLiteral("DOCUMENTO"), 110, 6, 40);
        campo(cab, kComprovante, QStringLiteral("DATA_EMISSAO"), 150, 6, 40, QStringLiteral("dd/mm/yyyy"));
        campo(cab, kComprovante, QStringLiteral("DESCRICAO"), 0, 10, 110);
        campo(cab, kComprovante, QStringLiteral("CNPJ_CLIENTE"), 110, 10, 40);
        rotulo(cab, QStringLiteral("Pedido:"), 150, 10, 12);
        campo(cab, kComprovante, QStringLiteral("SEQUENCIAL_PEDIDO"), 162, 10, 28);
        campo(cab, kComprovante, QStringLiteral("ENDERECO1"), 0, 14, 110);
        campo(cab, kComprovante, QStringLiteral("TELEFONES"), 110, 14, 80);
        campo(cab, kComprovante, QStringLiteral("ENDERECO2"), 0, 18, 110);
        rotulo(cab, QStringLiteral("Produto"), 0, 22, 20, 8, true);
        rotulo(cab, QStringLiteral("Descrição"), 20, 22, 80, 8, true);
        rotulo(cab, QStringLiteral("Volumes"), 100, 22, 18, 8, true);
        rotulo(cab, QStringLiteral("Peso"), 118, 22, 20, 8, true);
        rotulo(cab, QStringLiteral("Unitário"), 140, 22, 22, 8, true);
        rotulo(cab, QStringLiteral("Total"), 164, 22, 26, 8, true);

        report::Band& item = recibo.detail;
        item.height = kLinhaItem;
        campo(item, kComprovante, QStringLiteral("CODIGO_PRODUTO"), 0, 0, 20);
        campo(item, kComprovante, QStringLiteral("DESCRICAO_PRODUTO"), 20, 0, 80);
        campo(item, kComprovante, QStringLiteral("QUANTIDADE_VOLUMES"), 100, 0, 18, QStringLiteral(",0"), report::Align::Right);
        campo(item, kComprovante, QStringLiteral("PESO"), 118, 0, 20, QStringLiteral(",0.000"), report::Align::Right);
        campo(item, kComprovante, QStringLiteral("VALOR_UNITARIO"), 140, 0, 22, QStringLiteral(",0.00"), report::Align::Right);
        campo(item, kComprovante, QStringLiteral("VALOR_TOTAL"), 164, 0, 26, QStringLiteral(",0.00"), report::Align::Right);

        // The footer takes the room of the rows the block lacks, so that every receipt keeps
        // the height of a full block.
        report::Band& rodape = recibo.footer;
        rodape.height = 36;
        auto& continua = rotulo(rodape, QStringLiteral("......"), 0, 1, 40, 8, true);
        auto& itens = rotulo(rodape, {}, 0, 1, 40, 8, true);
        auto& totais = rotulo(rodape, {}, 60, 1, 130, 8, true);
        totais.align = report::Align::Right;
        auto& titulos = rodape.add<report::MemoItem>(QStringLiteral("Titulos"));
        titulos.font.size = 8;
        titulos.setGeometry(0, 6, 110, 12);
        titulos.stretch = false;
        campo(rodape, kComprovante, QStringLiteral("ESPECIE_COBRANCA"), 110, 6, 80);
        campo(rodape, kComprovante, QStringLiteral("CONDICAO_PAGAMENTO"), 110, 10, 80);
        for (const auto& [texto, x] : {std::pair{QStringLiteral("Transportadora/Entregador"), 0.0},
                                       std::pair{QStringLiteral("Cliente"), 70.0}, std::pair{QStringLiteral("Data"), 140.0}}) {
            traco(rodape, x, 28, 50);
            rotulo(rodape, texto, x, 30, 50);
        }
        std::vector<std::pair<report::Item*, double>> posicoes;
        for (const auto& i : rodape.items())
            posicoes.emplace_back(i.get(), i->top);
        rodape.beforePrint = [this, ultimoBloco, linhas, posicoes, &continua, &itens, &totais, &titulos](report::Band& b) {
            const double sobra = std::max(0, linhas - Q_Comprovante->RecordCount()) * kLinhaItem;
            for (const auto& [i, topo] : posicoes)
                i->top = topo + sobra;
            b.height = 36 + sobra;
            continua.visible = !*ultimoBloco;
            itens.visible = totais.visible = *ultimoBloco;
            db::Dataset& t = *Q_ComprovanteTotal;
            itens.text = QStringLiteral("Itens: ") + t.FieldByName(QStringLiteral("ITENS")).AsString();
            totais.text = QStringLiteral("Volumes: ") + text::FormatFloat(QStringLiteral(",0"), t.FieldByName(QStringLiteral("VOLUMES")).AsFloat())
                          + QStringLiteral("   Peso: ") + text::FormatFloat(QStringLiteral(",0.000"), t.FieldByName(QStringLiteral("PESO")).AsFloat())
                          + QStringLiteral("   Total Geral: ") + text::FormatFloat(QStringLiteral(",0.00"), t.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat());
            titulos.lines.clear();
            db::Dataset& tit = *Q_ComprovanteTitulos;
            for (tit.First(); !tit.Eof(); tit.Next())
                titulos.lines << tit.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString() + QStringLiteral("   ")
                                     + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), tit.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime())
                                     + QStringLiteral("   R$ ") + text::FormatFloat(QStringLiteral(",0.00"), tit.FieldByName(QStringLiteral("VALOR")).AsFloat());
        };
    }

    // The payment receipt at the foot of each page.
    report::Band& recibo = r.pageFooter();
    recibo.height = 20;
    recibo.visible = imprimeRecibo;
    rotulo(recibo, QStringLiteral("RECIBO"), 0, 0, 40, 10, true);
    campo(recibo, kTotal, QStringLiteral("DOCUMENTO"), 40, 0, 50);
    rotulo(recibo, NomeEmpresa(EmpresaAtual()), 90, 0, 100);
    campo(recibo, kTotal, QStringLiteral("DATA_EMISSAO"), 40, 5, 30, QStringLiteral("dd/mm/yyyy"));
    campo(recibo, kTotal, QStringLiteral("SEQUENCIAL_PEDIDO"), 90, 5, 30);
    auto& dados = rotulo(recibo, {}, 0, 10, largura);
    recibo.beforePrint = [this, &dados](report::Band&) {
        db::Dataset& t = *Q_ComprovanteTotal;
        dados.text = QStringLiteral("Recebemos de ") + t.FieldByName(QStringLiteral("NOME_CLIENTE")).AsString() + QStringLiteral(" (")
                     + t.FieldByName(QStringLiteral("CNPJ_CLIENTE")).AsString() + QStringLiteral(") a importância de ")
                     + QStringLiteral("R$ ") + text::FormatFloat(QStringLiteral(",0.00"), t.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat());
    };

    // ppSummaryBand5: the slaughter records behind the orders printed; with them, the last page
    // goes without the receipt and the annex follows.
    r.summary().beforePrint = [this, &recibo, imprimeRecibo](report::Band&) {
        Q_ComprovanteRastreabilidade->Close();
        Q_ComprovanteRastreabilidade->Open();
        recibo.visible = Q_ComprovanteRastreabilidade->IsEmpty() && imprimeRecibo;
    };
    imprimeOuMostra(r, Visualiza);
    if (!Q_ComprovanteRastreabilidade->IsEmpty())
        imprimeRastreabilidade(Visualiza);
}

void TF_eDoc::imprimeRastreabilidade(bool Visualiza)
{
    ppRastreabilidade = std::make_shared<report::Report>();
    report::Report& r = *ppRastreabilidade;
    r.name = QStringLiteral("ppRastreabilidade");
    r.title = QStringLiteral("Comprovante de entrega de mercadorias");
    const QString q = QStringLiteral("Q_ComprovanteRastreabilidade");
    r.dataset = q;
    report::bindDataset(r, q, *Q_ComprovanteRastreabilidade);

    report::Group& cliente = r.addGroup(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"));
    report::Band& cab = cliente.header;
    cab.newPage = true;
    cab.height = 34;
    auto& logo = cab.add<report::ImageItem>(QStringLiteral("imgLogo"));
    logo.fit = report::ImageFit::Proportional;
    logo.setGeometry(0, 0, 30, 14);
    rotulo(cab, QStringLiteral("Comprovante de entrega de mercadorias"), 35, 0, 120, 11, true);
    rotulo(cab, QStringLiteral("1a. Via"), 165, 0, 25, 9, true).align = report::Align::Right;
    campo(cab, q, QStringLiteral("CLIENTE"), 35, 7, 100);
    campo(cab, q, QStringLiteral("CNPJ_CLIENTE"), 140, 7, 50);
    rotulo(cab, QStringLiteral("Pedido:"), 35, 11, 15);
    campo(cab, q, QStringLiteral("PEDIDO"), 50, 11, 25);
    rotulo(cab, QStringLiteral("Nota:"), 80, 11, 12);
    campo(cab, q, QStringLiteral("NOTA"), 92, 11, 25);
    campo(cab, q, QStringLiteral("DATA_EMISSAO"), 120, 11, 25, QStringLiteral("dd/mm/yyyy"));
    campo(cab, q, QStringLiteral("CONDICAO_PAGAMENTO"), 150, 11, 40);
    const std::pair<const char*, double> colunas[] = {{"Espécie", 0}, {"Seq. Abate", 25}, {"Data Abate", 48}, {"Qtde", 72},
                                                      {"Produto", 88}, {"Peso", 115}, {"Unitário", 140}, {"Total", 165}};
    for (const auto& [titulo, x] : colunas)
        rotulo(cab, QString::fromUtf8(titulo), x, 28, 24, 8, true);
    // The logo is read once; a logo that cannot be read leaves the image empty.
    auto logoCarregado = std::make_shared<bool>(false);
    cab.beforePrint = [&logo, logoCarregado](report::Band&) {
        if (*logoCarregado)
            return;
        *logoCarregado = true;
        logo.picture = LogotipoEmpresa();
    };

    report::Band& linha = r.detail();
    linha.height = kLinhaItem;
    campo(linha, q, QStringLiteral("ESPECIE"), 0, 0, 24);
    campo(linha, q, QStringLiteral("SEQUENCIA_ABATE"), 25, 0, 22);
    campo(linha, q, QStringLiteral("DATA_ABATE"), 48, 0, 23, QStringLiteral("dd/mm/yyyy"));
    campo(linha, q, QStringLiteral("QUANTIDADE"), 72, 0, 15, QStringLiteral(",0"), report::Align::Right);
    campo(linha, q, QStringLiteral("PRODUTO"), 88, 0, 26);
    campo(linha, q, QStringLiteral("PESO"), 115, 0, 24, QStringLiteral(",0.000"), report::Align::Right);
    campo(linha, q, QStringLiteral("VALOR_UNITARIO"), 140, 0, 24, QStringLiteral(",0.00"), report::Align::Right);
    campo(linha, q, QStringLiteral("VALOR_TOTAL"), 165, 0, 25, QStringLiteral(",0.00"), report::Align::Right);

    report::Band& fim = cliente.footer;
    fim.height = 30;
    auto& somas = rotulo(fim, {}, 80, 1, 110, 8, true);
    somas.align = report::Align::Right;
    auto peso = std::make_shared<double>(0);
    auto valor = std::make_shared<double>(0);
    linha.afterPrint = [this, peso, valor](report::Band&) {
        *peso += Q_ComprovanteRastreabilidade->FieldByName(QStringLiteral("PESO")).AsFloat();
        *valor += Q_ComprovanteRastreabilidade->FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat();
    };
    fim.beforePrint = [&somas, peso, valor](report::Band&) {
        somas.text = QStringLiteral("Peso: ") + text::FormatFloat(QStringLiteral(",0.000"), *peso) + QStringLiteral("   Valor: ")
                     + text::FormatFloat(QStringLiteral(",0.00"), *valor);
    };
    fim.afterPrint = [peso, valor](report::Band&) { *peso = *valor = 0; };
    rotulo(fim, QStringLiteral("Recebi (emos) a Mercadoria em Perfeito Estado"), 0, 8, 120);
    const std::pair<const char*, double> assinaturas[] = {
        {"Transportadora", 0}, {"Cliente Assinatura e Carimbo", 70}, {"Data", 140}};
    for (const auto& [texto, x] : assinaturas) {
        traco(fim, x, 22, 50);
        rotulo(fim, QString::fromUtf8(texto), x, 24, 50);
    }
    imprimeOuMostra(r, Visualiza);
}

void TF_eDoc::imprimeRelacaoCanhotos(bool Visualiza)
{
    LimpaClausulaIn(kChaveComprovantes);
    const auto selecionadas = AbreConsultaParametros(
        QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :chave"), {{QStringLiteral("chave"), kChaveSelecao}});
    for (selecionadas->First(); !selecionadas->Eof(); selecionadas->Next())
        GravaClausulaIn(kChaveComprovantes, selecionadas->FieldByName(QStringLiteral("NUMERO")).AsFloat());
    Q_Canhotos->Close();
    Q_Canhotos->Open();
    if (Q_Canhotos->IsEmpty())
        return;

    ppCanhotos = std::make_shared<report::Report>();
    report::Report& r = *ppCanhotos;
    r.name = QStringLiteral("ppCanhotos");
    r.title = QStringLiteral("Relação de Canhotos");
    r.dataset = QStringLiteral("Q_Canhotos");
    report::bindDataset(r, r.dataset, *Q_Canhotos);
    const double largura = r.bandWidth();
    const QString q = r.dataset;

    report::Group& romaneio = r.addGroup(QStringLiteral("Romaneio"), QStringLiteral("SEQUENCIAL_ROMANEIO"));
    romaneio.header.newPage = true;
    romaneio.header.height = 8;
    rotulo(romaneio.header, QStringLiteral("Romaneio:"), 0, 0, 25, 10, true);
    campo(romaneio.header, q, QStringLiteral("SEQUENCIAL_ROMANEIO"), 25, 0, 40).font.bold = true;

    report::Band& canhoto = r.detail();
    canhoto.height = 36;
    auto& caixa = canhoto.add<report::RectItem>();
    caixa.setGeometry(0, 0, largura, 34);
    campo(canhoto, q, QStringLiteral("NOME_CLIENTE"), 2, 1, 110).font.bold = true;
    campo(canhoto, q, QStringLiteral("NUMERO_TEXTO"), 115, 1, 35);
    campo(canhoto, q, QStringLiteral("SERIE_TEXTO"), 150, 1, 25);
    rotulo(canhoto, QStringLiteral("NF-e"), 176, 1, 12, 8, true);
    auto& barras = canhoto.add<report::BarcodeItem>(QStringLiteral("codBarra"));
    barras.symbology = report::Symbology::Code128;
    barras.field = QStringLiteral("CODBARRA");
    barras.setGeometry(2, 6, 110, 12);
    campo(canhoto, q, QStringLiteral("CNPJ_CLIENTE"), 115, 6, 40);
    rotulo(canhoto, QStringLiteral("PEDIDO:"), 115, 10, 15);
    campo(canhoto, q, QStringLiteral("PEDIDO"), 130, 10, 25);
    rotulo(canhoto, QStringLiteral("AGENTE:"), 155, 10, 15);
    campo(canhoto, q, QStringLiteral("AGENTE"), 170, 10, 20);
    rotulo(canhoto, QStringLiteral("COBRANÇA:"), 115, 14, 18);
    campo(canhoto, q, QStringLiteral("ESPECIE_COBRANCA"), 133, 14, 30);
    rotulo(canhoto, QStringLiteral("R$"), 163, 14, 6);
    campo(canhoto, q, QStringLiteral("VALOR_TOTAL"), 169, 14, 20, QStringLiteral(",0.00"), report::Align::Right);
    auto& data = canhoto.add<report::RectItem>();
    data.setGeometry(2, 20, 50, 12);
    rotulo(canhoto, QStringLiteral("DATA DE RECEBIMENTO"), 3, 21, 48, 7);
    auto& assinatura = canhoto.add<report::RectItem>();
    assinatura.setGeometry(54, 20, largura - 56, 12);
    rotulo(canhoto, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 55, 21, 100, 7);

    report::Band& pe = r.pageFooter();
    pe.height = 6;
    rotulo(pe, QStringLiteral("Usuário:"), 0, 1, 15);
    campo(pe, q, QStringLiteral("USUARIO"), 15, 1, 60);
    imprimeOuMostra(r, Visualiza);
}

} // namespace zorva
