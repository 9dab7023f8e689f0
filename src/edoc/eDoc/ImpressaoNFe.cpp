// The follow-up commands of the invoice pages: printing (the print dispatcher's branch for the
// NF-e, NFS-e, loading-list and purchase-order pages), the preview (the manager's DANFE PDFs
// merged into one file, or the conference report for NF-es not yet authorised), the NF-e e-mail
// again, the XML export, and the checks of the documents, certificates and paper-invoice buttons.
#include "edoc/eDoc/U_eDoc.h"
#include "ItensRelatorio.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/net/HttpClient.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Preview.h"
#include "shell/U_Rotinas.h"

#include <QFile>
#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>

namespace zorva {

namespace {

// The DANFE conference data of the NF-es of key 5; the exit time is the loading list's, else the
// current time.
const char* const kSqlDanfeConferencia =
    "SELECT n.id_nota_fiscal, n.numero_documento, n.serie, n.tipo_documento, n.situacao,\n"
    "       NVL(n.fantasia_emit, n.nome_emit) fantasia_emit, n.logradouro_emit || ', ' || n.numero_emit endereco_emit,\n"
    "       n.municipio_emit || ' - ' || n.uf_emit cidade_emit, n.fone_emit, n.cnpj_emit, n.ie_emit,\n"
    "       n.nome_dest, n.cnpj_cpf_dest, n.logradouro_dest || ', ' || n.numero_dest endereco_dest,\n"
    "       n.municipio_dest || ' - ' || n.uf_dest cidade_dest, n.natureza_operacao,\n"
    "       n.data_emissao, n.data_saida_entrada,\n"
    "       NVL((SELECT TO_CHAR(MAX(r.horario_saida_romaneio), 'HH24:MI:SS') FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "              JOIN ZORVA_VEN.ROMANEIO r ON r.sequencial_romaneio = ns.sequencial_romaneio\n"
    "             WHERE ns.id_nota_fiscal = n.id_nota_fiscal),\n"
    "           TO_CHAR(SYSDATE, 'HH24:MI:SS')) hora_saida,\n"
    "       DECODE(n.forma_pagamento, 0, 'PAGAMENTO A VISTA', 1, 'PAGAMENTO A PRAZO', 'OUTROS') pagamento,\n"
    "       NVL(n.base_calculo_icms, 0) base_calculo_icms, NVL(n.valor_icms, 0) - NVL(n.valor_fcp, 0) valor_icms,\n"
    "       NVL(n.base_calculo_icms_st, 0) base_calculo_icms_st, NVL(n.valor_icms_st, 0) - NVL(n.valor_fcpst, 0) valor_icms_st,\n"
    "       NVL(n.total_produtos, 0) total_produtos, NVL(n.valor_frete, 0) valor_frete, NVL(n.valor_total, 0) valor_total,\n"
    "       n.xnome_trans, DECODE(n.modalidade_frete, 0, '0-Emitente', 1, '1-Dest/Rem', 2, '2-Terceiros', '9-Sem Frete') frete,\n"
    "       n.quantidade_volumes, n.peso_bruto, n.peso_liquido, n.informacoes_complementares\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 5)\n"
    " ORDER BY n.numero_documento";

// The items and the duplicates of the NF-e of the conference row (its ID_NOTA_FISCAL); the ICMS
// without the FCP parts.
const char* const kSqlDanfeConferenciaItem =
    "SELECT i.codigo_produto, i.descricao, i.ncm, i.cfop, i.unidade_medida, NVL(i.quantidade, 0) quantidade,\n"
    "       NVL(i.valor_unitario, 0) valor_unitario, NVL(i.total_item, 0) total_item,\n"
    "       NVL(i.base_calculo_icms, 0) base_calculo_icms, NVL(i.valor_icms, 0) - NVL(i.valor_fcp, 0) valor_icms,\n"
    "       NVL(i.aliquota_icms_v310, 0) aliquota_icms\n"
    "  FROM ZORVA_NFE.ITEM_NOTA i\n"
    " WHERE i.id_nota_fiscal = :id_nota_fiscal\n"
    " ORDER BY i.id_item_nota";

const char* const kSqlDanfeConferenciaFatura =
    "SELECT d.data_vencimento, d.valor\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL_DUPLICATA d\n"
    " WHERE d.id_nota_fiscal = :id_nota_fiscal AND d.valor > 0\n"
    " ORDER BY d.data_vencimento";

// Not authorised and in normal mode: the manager holds no DANFE of it yet.
bool naoEmitida(db::Dataset& selecao)
{
    return selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")
           && selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1;
}

QString numero(db::Dataset& selecao)
{
    return QString::number(selecao.FieldByName(QStringLiteral("numero_documento")).AsInteger());
}

QString nomeDanfe()
{
    return QStringLiteral("Danfe") + ui::Now().toString(QStringLiteral("ddMMyyyyhhmmss")) + QStringLiteral(".pdf");
}

// The manager's PDF of one selected note: an NFS-e by its RPS, an NF-e by its key.
TF_eDoc::PDFManager pdfDaNota(db::Dataset& selecao, bool nfse, const QString& cidade, const QString& aviso)
{
    const QString chave = selecao.FieldByName(QStringLiteral("chave_acesso")).AsString();
    const QString rps = numero(selecao);
    if (nfse)
        return {QStringLiteral("NFSe ") + rps,
                CatalogoManager::imprimeNFSe(cidade, rps, selecao.FieldByName(QStringLiteral("serie")).AsString(), chave, QString()),
                NomeArquivoDocumento(rps, QStringLiteral(".pdf")), aviso};
    return {QStringLiteral("NFe ") + rps, CatalogoManager::imprimePDF(TipoDocumentoManager::NFe, chave),
            NomeArquivoDocumento(chave, QStringLiteral(".pdf")), aviso};
}

using relatorio::item;

void campo(report::Band& banda, const char* titulo, const char* coluna, double esquerda, double topo, double largura,
           const QString& formato = {})
{
    auto& r = item<report::LabelItem>(banda, {}, esquerda, topo, largura, 3);
    r.text = QString::fromUtf8(titulo);
    r.font.size = 6;
    auto& f = item<report::FieldItem>(banda, QString::fromLatin1(coluna), esquerda, topo + 3, largura);
    f.field = QString::fromLatin1(coluna);
    if (!formato.isEmpty())
        f.displayFormat = formato;
}

} // namespace

void TF_eDoc::baixarArquivoManager(const QString& endereco, const QString& arquivo)
{
    net::HttpRequest pedido;
    pedido.url = endereco.trimmed();
    pedido.downloadTo = arquivo;
    const net::HttpResponse resposta = IdHTTP1.cliente().send(pedido);
    if (!resposta.isSuccess()) {
        QFile::remove(arquivo);
        throw ErroManager(QStringLiteral("Falha ao baixar ") + endereco.trimmed() + QStringLiteral(": HTTP ")
                          + QString::number(resposta.status));
    }
}

// ---- Printing ----

void TF_eDoc::configurarUnidadeTributada()
{
    const QVariant diferentes = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.ITEM_NOTA i WHERE i.id_nota_fiscal IN "
                       "(SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1) "
                       "AND NVL(i.unidade_medida, ' ') <> NVL(i.unidade_tributavel, ' ')"));
    QString valor = diferentes.toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (NomeBaseDados() == QLatin1String("KRASOLT"))
        valor = QStringLiteral("1");
    validaException(IdHTTP1.executar(CatalogoManager::imprimeUnidadeTributada(valor)));
}

void TF_eDoc::imprimirNFe()
{
    habilitarBotoes(false, false);
    const auto religa = qScopeGuard([this] { habilitarBotoes(true, false); });
    try {
        LimpaClausulaIn(5);
        db::Dataset& selecao = *selecionarNFe();
        if (selecao.IsEmpty()) {
            ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
            return;
        }
        configurarUnidadeTributada();
        const QString cidade = Q_Parametros->FieldByName(QStringLiteral("cidade")).AsString();
        QStringList naoImpressas;
        int impressas = 0;
        selecao.First();
        if (selecao.FieldByName(QStringLiteral("imprime_documento_pdf")).AsInteger() != 0) {
            QList<PDFManager> documentos;
            for (selecao.First(); !selecao.Eof(); selecao.Next()) {
                if (naoEmitida(selecao)) {
                    GravaClausulaIn(5, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
                    continue;
                }
                documentos << pdfDaNota(selecao, verificaPaginaNFSe(), cidade, QString());
            }
            if (const QString mesclado = mesclarPDFsManager(documentos, nomeDanfe()); !mesclado.isEmpty() && ImprimeArquivo(mesclado))
                impressas = int(documentos.size());
        } else {
            for (selecao.First(); !selecao.Eof(); selecao.Next()) {
                if (naoEmitida(selecao)) {
                    if (selecao.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C")
                        && selecao.FieldByName(QStringLiteral("nfe_tarja_cancelada")).AsInteger() == 1) {
                        GravaClausulaIn(5, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
                        ++impressas;
                    } else {
                        naoImpressas << numero(selecao);
                    }
                    continue;
                }
                const QString chave = selecao.FieldByName(QStringLiteral("chave_acesso")).AsString();
                IdHTTP1.executar(verificaPaginaNFSe()
                                     ? CatalogoManager::imprimeNFSe(cidade, numero(selecao),
                                                                    selecao.FieldByName(QStringLiteral("serie")).AsString(), chave,
                                                                    impressoraSelecionada())
                                     : CatalogoManager::imprimeImpressora(TipoDocumentoManager::NFe, chave, impressoraSelecionada()));
                ++impressas;
            }
        }
        const QString lista = naoImpressas.join(QStringLiteral(", "));
        if (impressas == 0 && !naoImpressas.isEmpty())
            ui::MessageDlg(QStringLiteral("Os Documentos ") + lista
                               + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!"),
                           ui::mtWarning, ui::mbOK);
        else if (!naoImpressas.isEmpty())
            ui::MessageDlg(QStringLiteral("Os Documentos ") + lista
                               + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!\n"
                                                "OS outros Documentos Selecionados foram impressos!"),
                           ui::mtWarning, ui::mbOK);
        else if (impressas > 0)
            ui::MessageDlg(QStringLiteral("Documentos impressos na impressora padrão!"), ui::mtInformation, ui::mbOK);
        selecao.Last();
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C")
            && selecao.FieldByName(QStringLiteral("nfe_tarja_cancelada")).AsInteger() == 1)
            imprimirDanfeConferencia(QStringLiteral("Printer"), true);
    } catch (const std::exception&) {
        // Any failure of this branch ends it without a further message.
    }
}

void TF_eDoc::imprimirDanfeConferencia(const QString& dispositivo, bool cancelada)
{
    if (!Q_DanfeConferencia) {
        Q_DanfeConferencia =
            CriaConsultaTela(this, QStringLiteral("Q_DanfeConferencia"), QString::fromUtf8(kSqlDanfeConferencia));
    }
    Q_DanfeConferencia->Close();
    Q_DanfeConferencia->Open();
    if (Q_DanfeConferencia->IsEmpty())
        return;
    habilitarBotoes(false, false);
    report::Report Relatorio;
    Relatorio.name = QStringLiteral("Relatorio");
    Relatorio.title = QStringLiteral("DANFE");
    report::bindDataset(Relatorio, QStringLiteral("Q_DanfeConferencia"), *Q_DanfeConferencia);
    Relatorio.dataset = QStringLiteral("Q_DanfeConferencia");
    report::Band& detalhe = Relatorio.detail();
    detalhe.height = 120;
    const std::tuple<const char*, const char*> titulos[] = {
        {"ppLabelDocumento", "Documento"}, {"ppLabelPara", "para"}, {"ppLabelConferencia", "Conferência"}};
    const QString textos[] = {QStringLiteral("Documento"), cancelada ? QStringLiteral(" ") : QStringLiteral("para"),
                              cancelada ? QStringLiteral("Cancelado") : QStringLiteral("Conferência")};
    double topo = 0;
    int i = 0;
    for (const auto& [nome, titulo] : titulos) {
        Q_UNUSED(titulo);
        auto& l = item<report::LabelItem>(detalhe, QString::fromLatin1(nome), 150, topo, 40, 7);
        l.text = textos[i++];
        l.font.size = 14;
        l.font.bold = true;
        topo += 7;
    }
    campo(detalhe, "EMITENTE", "FANTASIA_EMIT", 0, 0, 100);
    campo(detalhe, "ENDEREÇO", "ENDERECO_EMIT", 0, 8, 100);
    campo(detalhe, "MUNICÍPIO", "CIDADE_EMIT", 0, 16, 70);
    campo(detalhe, "FONE", "FONE_EMIT", 72, 16, 28);
    campo(detalhe, "Nº", "NUMERO_DOCUMENTO", 105, 0, 30);
    campo(detalhe, "SÉRIE", "SERIE", 105, 8, 20);
    campo(detalhe, "ENTRADA/SAÍDA", "TIPO_DOCUMENTO", 105, 16, 25);
    campo(detalhe, "NATUREZA DA OPERAÇÃO", "NATUREZA_OPERACAO", 0, 26, 120);
    campo(detalhe, "DESTINATÁRIO", "NOME_DEST", 0, 36, 110);
    campo(detalhe, "CNPJ/CPF", "CNPJ_CPF_DEST", 112, 36, 40);
    campo(detalhe, "DATA EMISSÃO", "DATA_EMISSAO", 154, 36, 36, QStringLiteral("dd/mm/yyyy"));
    campo(detalhe, "ENDEREÇO", "ENDERECO_DEST", 0, 46, 110);
    campo(detalhe, "MUNICÍPIO", "CIDADE_DEST", 112, 46, 40);
    campo(detalhe, "DATA SAÍDA", "DATA_SAIDA_ENTRADA", 154, 46, 36, QStringLiteral("dd/mm/yyyy"));
    campo(detalhe, "PAGAMENTO", "PAGAMENTO", 0, 56, 60);
    campo(detalhe, "HORA SAÍDA", "HORA_SAIDA", 154, 56, 36);
    campo(detalhe, "BASE ICMS", "BASE_CALCULO_ICMS", 0, 66, 36, QStringLiteral(",0.00"));
    campo(detalhe, "VALOR ICMS", "VALOR_ICMS", 38, 66, 36, QStringLiteral(",0.00"));
    campo(detalhe, "BASE ICMS ST", "BASE_CALCULO_ICMS_ST", 76, 66, 36, QStringLiteral(",0.00"));
    campo(detalhe, "VALOR ICMS ST", "VALOR_ICMS_ST", 114, 66, 36, QStringLiteral(",0.00"));
    campo(detalhe, "TOTAL PRODUTOS", "TOTAL_PRODUTOS", 0, 76, 36, QStringLiteral(",0.00"));
    campo(detalhe, "FRETE", "VALOR_FRETE", 38, 76, 36, QStringLiteral(",0.00"));
    campo(detalhe, "VALOR TOTAL DA NOTA", "VALOR_TOTAL", 114, 76, 40, QStringLiteral(",0.00"));
    campo(detalhe, "TRANSPORTADOR", "XNOME_TRANS", 0, 86, 100);
    campo(detalhe, "FRETE POR CONTA", "FRETE", 102, 86, 30);
    campo(detalhe, "VOLUMES", "QUANTIDADE_VOLUMES", 134, 86, 20);
    campo(detalhe, "PESO BRUTO", "PESO_BRUTO", 156, 86, 34);
    campo(detalhe, "INFORMAÇÕES COMPLEMENTARES", "INFORMACOES_COMPLEMENTARES", 0, 96, 190);
    // The items and the duplicates of each NF-e, read for the conference row being printed.
    auto* origem = new db::DataSource(Q_DanfeConferencia);
    origem->SetDataSet(Q_DanfeConferencia);
    QList<db::Dataset*> detalhes;
    const auto libera = qScopeGuard([origem, &detalhes] {
        for (db::Dataset* q : detalhes) {
            q->Close();
            q->SetMasterSource(nullptr);
        }
        delete origem;
    });
    const struct {
        const char* nome;
        const char* sql;
    } partes[] = {{"Q_DanfeConferenciaItem", kSqlDanfeConferenciaItem}, {"Q_DanfeConferenciaFatura", kSqlDanfeConferenciaFatura}};
    for (const auto& parte : partes) {
        db::Dataset* q = findChild<db::Dataset*>(QString::fromLatin1(parte.nome));
        if (!q)
            q = CriaConsultaTela(this, QString::fromLatin1(parte.nome), QString::fromUtf8(parte.sql));
        q->Close();
        q->SetMasterSource(origem);
        detalhes << q;
        report::bindDataset(Relatorio, QString::fromLatin1(parte.nome), *q);
    }
    report::SubDetail& itens = Relatorio.addSubDetail(QStringLiteral("ppSubItens"), QStringLiteral("Q_DanfeConferenciaItem"));
    itens.header.height = 5;
    itens.detail.height = 5;
    const std::tuple<const char*, const char*, double, double, const char*> colunas[] = {
        {"CODIGO_PRODUTO", "CÓDIGO", 0, 20, ""},           {"DESCRICAO", "DESCRIÇÃO", 21, 55, ""},
        {"NCM", "NCM", 77, 15, ""},                        {"CFOP", "CFOP", 93, 10, ""},
        {"UNIDADE_MEDIDA", "UN", 104, 8, ""},              {"QUANTIDADE", "QTDE", 113, 15, ",0.0000"},
        {"VALOR_UNITARIO", "V. UNIT.", 129, 15, ",0.0000"}, {"TOTAL_ITEM", "V. TOTAL", 145, 15, ",0.00"},
        {"VALOR_ICMS", "V. ICMS", 161, 14, ",0.00"},       {"ALIQUOTA_ICMS", "% ICMS", 176, 14, ",0.00"}};
    for (const auto& [coluna, titulo, esquerda, largura, formato] : colunas) {
        item<report::LabelItem>(itens.header, {}, esquerda, 0, largura).text = QString::fromUtf8(titulo);
        auto& f = item<report::FieldItem>(itens.detail, QString::fromLatin1(coluna), esquerda, 0, largura);
        f.field = QString::fromLatin1(coluna);
        f.displayFormat = QString::fromLatin1(formato);
    }
    report::SubDetail& faturas = Relatorio.addSubDetail(QStringLiteral("ppSubFatura"), QStringLiteral("Q_DanfeConferenciaFatura"));
    faturas.header.height = 5;
    faturas.detail.height = 5;
    item<report::LabelItem>(faturas.header, {}, 0, 0, 60).text = QStringLiteral("FATURA / DUPLICATAS");
    auto& vencimento = item<report::FieldItem>(faturas.detail, QStringLiteral("DATA_VENCIMENTO"), 0, 0, 30);
    vencimento.field = QStringLiteral("DATA_VENCIMENTO");
    vencimento.displayFormat = QStringLiteral("dd/mm/yyyy");
    auto& valorFatura = item<report::FieldItem>(faturas.detail, QStringLiteral("VALOR"), 32, 0, 30);
    valorFatura.field = QStringLiteral("VALOR");
    valorFatura.displayFormat = QStringLiteral(",0.00");

    if (dispositivo == QLatin1String("Screen")) {
        auto* preview = new TF_Preview(this);
        F_Preview = preview;
        const auto fecha = qScopeGuard([preview] {
            if (F_Preview == preview)
                F_Preview = nullptr;
            preview->deleteLater();
        });
        preview->Execute(Relatorio);
    } else {
        Relatorio.print(report::PrinterOptions{});
    }
}

// ---- Preview ----

void TF_eDoc::visualizarNFe()
{
    LimpaClausulaIn(5);
    habilitarBotoes(false, false);
    const auto religa = qScopeGuard([this] { habilitarBotoes(true, false); });
    db::Dataset& selecao = *selecionarNFe();
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    configurarUnidadeTributada();
    sDanfes.clear();
    try {
        exibirLog(QStringLiteral("Buscando documentos eletrônicos..."));
        QList<PDFManager> documentos;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            if (naoEmitida(selecao)) {
                GravaClausulaIn(5, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
                continue;
            }
            documentos << pdfDaNota(selecao, false, QString(),
                                    QStringLiteral("Realizando download da NF-e ") + numero(selecao) + QStringLiteral(" ..."));
        }
        const QString mesclado = mesclarPDFsManager(documentos, nomeDanfe());
        if (!mesclado.isEmpty()) {
            exibirLog(QStringLiteral("Donwload realizado com sucesso, abrindo arquivo ..."));
            AbreArquivoOuAvisa(mesclado);
        }
    } catch (const std::exception& e) {
        // The conference part still runs; the failure is told, not kept silent.
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    if (!Q_DanfeConferencia)
        Q_DanfeConferencia = CriaConsultaTela(this, QStringLiteral("Q_DanfeConferencia"), QString::fromUtf8(kSqlDanfeConferencia));
    Q_DanfeConferencia->Close();
    Q_DanfeConferencia->Open();
    if (Q_DanfeConferencia->IsEmpty())
        return;
    selecao.First();
    const bool cancelada = Q_DanfeConferencia->FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C");
    if (selecao.FieldByName(QStringLiteral("NFE_TARJA_CANCELADA")).AsInteger() == 0 && cancelada) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!"), ui::mtWarning,
                       ui::mbOK);
        throw ui::Abort();
    }
    imprimirDanfeConferencia(QStringLiteral("Screen"), cancelada);
}

void TF_eDoc::visualizarNFSe()
{
    LimpaClausulaIn(5);
    habilitarBotoes(false, false);
    const auto religa = qScopeGuard([this] { habilitarBotoes(true, false); });
    db::Dataset& selecao = *selecionarNFe();
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    const QString cidade = Q_Parametros->FieldByName(QStringLiteral("cidade")).AsString();
    try {
        QList<PDFManager> documentos;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            if (naoEmitida(selecao)) {
                GravaClausulaIn(5, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
                continue;
            }
            documentos << pdfDaNota(selecao, verificaPaginaNFSe(), cidade, QString());
        }
        if (const QString mesclado = mesclarPDFsManager(documentos, nomeDanfe()); !mesclado.isEmpty())
            AbreArquivoOuAvisa(mesclado);
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    imprimirRelatorioNFSe(QStringLiteral("Screen"));
}

// ---- E-mail and XML ----

namespace {

// Only authorised or cancelled NF-es: the numbers of the others between the two texts of the
// warning; an empty selection is refused as well.
void somenteAutorizadasOuCanceladas(db::Dataset& selecao, const QString& antes, const QString& depois)
{
    QStringList numeros;
    int linhas = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++linhas;
        const QString s = selecao.FieldByName(QStringLiteral("situacao")).AsString();
        if (s != QLatin1String("A") && s != QLatin1String("C"))
            numeros << numero(selecao);
    }
    if (!numeros.isEmpty()) {
        ui::MessageDlg(antes + numeros.join(QLatin1Char(',')) + depois, ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (linhas == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

} // namespace

bool TF_eDoc::verificaSelecaoReenviarEmail(db::Dataset& selecao)
{
    somenteAutorizadasOuCanceladas(selecao, QStringLiteral("Para a(s) nota(s) "),
                                   QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar "
                                                  "e-mail de notas fiscais Autorizadas ou Canceladas! "));
    return true;
}

void TF_eDoc::gerenciaReenvioemails(db::Dataset& selecao)
{
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        reenviarEmailNFe(selecao.FieldByName(QStringLiteral("chave_acesso")).AsString(),
                         selecao.FieldByName(QStringLiteral("nome_dest")).AsString(), numero(selecao),
                         selecao.FieldByName(QStringLiteral("id_entidade_dest")).AsFloat());
}

void TF_eDoc::reenviarEmailNFe(const QString& chave, const QString& nome, const QString& numeroNota, double idEntidade)
{
    try {
        exibirLog(QStringLiteral("Configurando envio de email..."));
        exibirLog(QStringLiteral("Carregando parâmetros..."));
        const auto enderecos = AbreConsultaParametros(
            QStringLiteral("SELECT DISTINCT email FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE id_entidade = :id_entidade "
                           "AND tipo_mail = 'FA' ORDER BY email"),
            {{QStringLiteral("id_entidade"), qint64(idEntidade)}});
        if (enderecos->IsEmpty())
            exibirLog(QStringLiteral("Não  existe email cadastrado para destinatário: ") + nome + QStringLiteral(", nota :") + numeroNota,
                      ui::clRed);
        for (enderecos->First(); !enderecos->Eof(); enderecos->Next()) {
            CatalogoManager::EmailDocumento email;
            email.destinatario = enderecos->FieldByName(QStringLiteral("email")).AsString();
            email.chave = chave;
            email.assunto = QStringLiteral("NOTA FISCAL ELETRÔNICA : ") + numeroNota;
            email.texto = QStringLiteral("Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica");
            email.anexaPDF = QStringLiteral("1");
            exibirLog(QStringLiteral("Enviando email..."));
            const QString resposta = IdHTTP1.executar(CatalogoManager::email(TipoDocumentoManager::NFe, email));
            exibirLog(QStringLiteral("Recuperando retorno..."));
            validaException(resposta);
            exibirLog(resposta + QStringLiteral("! Nota: ") + numeroNota + QStringLiteral(" ! Destinatário :") + nome, ui::clGreen);
        }
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        habilitarBotoes(true, false);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

bool TF_eDoc::verificaSelecaoExportaXml(db::Dataset& selecao)
{
    somenteAutorizadasOuCanceladas(selecao, QStringLiteral("A(s) nota(s) "),
                                   QStringLiteral(" selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de "
                                                  "notas fiscais Autorizadas ou Canceladas! "));
    return true;
}

void TF_eDoc::exportarXMLNFe(const QString& chave, const QString& pasta, double id)
{
    try {
        exibirLog(QStringLiteral("Recuperando XML"));
        if (!verificaPaginaNFSe()) {
            const QByteArray xml = IdHTTP1.executarBytes(CatalogoManager::xml(TipoDocumentoManager::NFe, chave));
            validaException(QString::fromUtf8(xml));
            // The XML is written as the bytes received, named by the key's digits; a file of that
            // name is replaced only by a complete one.
            QSaveFile arquivo(QDir(pasta).filePath(NomeArquivoDocumento(chave, QStringLiteral(".xml"))));
            if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(xml) != xml.size() || !arquivo.commit())
                throw std::runtime_error(("Não foi possível gravar " + arquivo.fileName()).toStdString());
            return;
        }
        abrirCancelamento(id);
        const QString data = Q_cancelamento->FieldByName(QStringLiteral("data_emissao")).AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        CatalogoManager::ExportacaoNFSe e;
        e.dataInicial = e.dataFinal = data;
        e.numeroInicial = e.numeroFinal = numero(*Q_cancelamento);
        e.tipo = QStringLiteral("EMISSAO");
        e.cidade = Q_Parametros->FieldByName(QStringLiteral("cidade")).AsString();
        e.url = QStringLiteral("1");
        e.cnpj = Q_Parametros->FieldByName(QStringLiteral("cnpj")).AsString();
        const QString endereco = IdHTTP1.executar(CatalogoManager::exportaXmlNFSe(e));
        validaException(endereco);
        baixarArquivoManager(endereco, QDir(pasta).filePath(NomeArquivoDocumento(e.numeroInicial, QStringLiteral(".xml"))));
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Problemas ao exportar XML!\n") + QString::fromUtf8(e.what());
        ui::MessageDlg(texto, ui::mtError, ui::mbOK);
        habilitarBotoes(true, false);
        throw std::runtime_error(texto.toStdString());
    }
}

// ---- Documents, certificates and paper invoices ----

void TF_eDoc::verificaSelecaoAutorizada(db::Dataset& selecao)
{
    QStringList numeros;
    int linhas = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++linhas;
        const QString s = selecao.FieldByName(QStringLiteral("situacao")).AsString();
        if (s != QLatin1String("A")
            && ((s != QLatin1String("D") && s != QLatin1String("P"))
                || selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1))
            numeros << numero(selecao);
    }
    if (!numeros.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não é permitido a impressão dos Documentos da(s) nota(s) ") + numeros.join(QLatin1Char(','))
                           + QStringLiteral(" pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou "
                                            "Emitidas em Contingência! "),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (linhas == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

bool TF_eDoc::verificarTitulosQuitados()
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER t\n"
                                            "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
                                            "    ON r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
                                            " WHERE r.sequencial_nota IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 9)\n"
                                            "   AND t.data_liquidacao IS NULL"))
               .toInt()
           == 0;
}

bool TF_eDoc::validarSelecaoImpressaoPapel()
{
    db::Dataset& selecao = *Q_NFeSelecionada;
    int linhas = 0;
    bool fora = false;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++linhas;
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("D"))
            fora = true;
    }
    bool valido = true;
    if (linhas == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "), ui::mtWarning, ui::mbOK);
        valido = false;
    }
    if (linhas >= 51) {
        ui::MessageDlg(QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 Notas"), ui::mtWarning, ui::mbOK);
        return false;
    }
    if (fora) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido imprimir Notas em Digitação!"), ui::mtWarning, ui::mbOK);
        valido = false;
    }
    return valido;
}

void TF_eDoc::setarSituacaoNotaImpressa(double idNota)
{
    try {
        db::Query::runCommitting(BaseDados(),
                                 QStringLiteral("BEGIN UPDATE ZORVA_NFE.NOTA_FISCAL SET situacao = 'A' WHERE id_nota_fiscal = :id; "
                                                "COMMIT; END;"),
                                 {{QStringLiteral("id"), qint64(idNota)}});
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral("Problemas ao setar a situação da Nota para Impressa! \n") + QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace zorva
