// "Título a Receber Manual": the report of one title that goes with it for approval, stored as the
// title's approval attachment or shown in the preview window.
#include "U_Titulo_Receber_Novo.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/report/Items.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zorva {

namespace {

// Reads one title by key, with the captions' texts already composed. The joins are LEFT so that a
// title without bank, agent or account still gives a row; in Oracle the missing parts concatenate
// as empty text. A title in another index than the national currency has its receipts up to :hoje
// subtracted, is rounded to 2 places and multiplied by that day's index: 1000 less 200, 100 and 0
// is 700, times 5.10 is 3570. A missing index counts as 0. Other titles, including those with a
// null index code, take the package's value. ARQUIVO uses the database clock, not :hoje.
const QString kSqlRelatorio = QStringLiteral(
    "SELECT /*PRG #4049*/ T.SEQUENCIAL_TITULO_RECEBER CHAVE, T.NUMERO_TITULO,\n"
    "       '(' || LPAD(T.CODIGO_EMPRESA_LOCAL, 2, '0') || ') ' || L.RAZAO_SOCIAL EMPRESA_LOCAL,\n"
    "       '(' || LPAD(T.CODIGO_EMPRESA, 2, '0') || ') ' || EM.RAZAO_SOCIAL EMPRESA,\n"
    "       ES.CODIGO_ESPECIE || ' - ' || ES.DESCRICAO ESPECIE,\n"
    "       T.CODIGO_CLIENTE || ' - ' || CE.NOME CLIENTE,\n"
    "       T.CODIGO_CLIENTE_EMITENTE || ' - ' || EE.NOME EMITENTE,\n"
    "       T.CODIGO_REPRESENTANTE || ' - ' || RE.NOME AGENTE,\n"
    "       T.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO CONTA,\n"
    "       T.CODIGO_BANCO || ' - ' || B.NOME BANCO,\n"
    "       CC.NUMERO_CONTA || ' - ' || CC.NOME CONTA_CORRENTE,\n"
    "       TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY') EMISSAO, TO_CHAR(T.DATA_VENCIMENTO_ORIGINAL, 'DD/MM/YYYY') VENCIMENTO_ORIGINAL,\n"
    "       TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') VENCIMENTO, I.DESCRICAO INDICE,\n"
    "       T.VALOR, T.MULTA, T.MORA_DIARIA, T.DESCONTO, TO_CHAR(T.DATA_DESCONTO, 'DD/MM/YYYY') DATA_DESCONTO, T.ABATIMENTO,\n"
    "       (SELECT X.CIFRA FROM ZORVA_FIN.INDICE X, ZORVA.CONFIG_ZORVA CFG WHERE X.CODIGO_INDICE = CFG.MOEDA_NACIONAL) CIFRA,\n"
    "       CASE WHEN T.CODIGO_INDICE <> (SELECT CFG.MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA CFG)\n"
    "            THEN ROUND(NVL(T.VALOR, 0)\n"
    "                       - (SELECT NVL(SUM(X.VALOR_BRUTO), 0) FROM ZORVA_FIN.RECEBIMENTO_TITULO X\n"
    "                           WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND TRUNC(X.DATA) <= TRUNC(:hoje))\n"
    "                       - (SELECT NVL(SUM(X.VALOR_BRUTO), 0) FROM ZORVA_FIN.RECEBIMENTO_FATURA X\n"
    "                           WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND TRUNC(X.DATA) <= TRUNC(:hoje))\n"
    "                       - (SELECT NVL(SUM(X.VALOR_BRUTO), 0) FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE X\n"
    "                           WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND TRUNC(X.DATA) <= TRUNC(:hoje)), 2)\n"
    "                 * NVL(ZORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(:hoje)), 0)\n"
    "            ELSE ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) END VALOR_ATUALIZADO,\n"
    "       T.USUARIO_CRIACAO || ' ' || TO_CHAR(T.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI:SS') CRIACAO, T.OBSERVACAO,\n"
    "       'TR' || T.SEQUENCIAL_TITULO_RECEBER || '_' || TO_CHAR(SYSDATE, 'DDMMYYYY_HH24MISS') ARQUIVO, :hoje HOJE\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA L ON L.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE CE ON CE.ID_ENTIDADE = C.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIN.CLIENTE CM ON CM.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE EE ON EE.ID_ENTIDADE = CM.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE RE ON RE.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :chave");

// The report of the row, one caption and value per line.
void montaRelatorio(report::Report& relatorio, const db::Query& q)
{
    relatorio.name = QStringLiteral("ppReport_Ocorrencia");
    relatorio.title = QStringLiteral("Título a Receber Manual");
    // A null column becomes empty text, so its caption is still printed with nothing beside it.
    auto texto = [&](const QVariant& v) { return v.toString(); };
    // A null amount converts to 0 and is printed as a zero amount, unlike the text columns, which
    // stay blank.
    auto valor = [&](const char* coluna) { return text::FormatFloat(QStringLiteral(",0.00"), q.value(QLatin1String(coluna)).toDouble()); };
    // The order here is the order on paper. The names must match the column aliases of
    // kSqlRelatorio. To add a line, add its column there and an entry here; the positions and the
    // band height below follow from the number of entries. The values are copied into strings now,
    // so the layout code no longer touches the query.
    const std::pair<QString, QString> linhas[] = {
        {QStringLiteral("Chave"), texto(q.value(QStringLiteral("CHAVE")))},
        {QStringLiteral("Número"), texto(q.value(QStringLiteral("NUMERO_TITULO")))},
        {QStringLiteral("Empresa Local"), texto(q.value(QStringLiteral("EMPRESA_LOCAL")))},
        {QStringLiteral("Empresa"), texto(q.value(QStringLiteral("EMPRESA")))},
        {QStringLiteral("Espécie"), texto(q.value(QStringLiteral("ESPECIE")))},
        {QStringLiteral("Cliente"), texto(q.value(QStringLiteral("CLIENTE")))},
        {QStringLiteral("Emitente"), texto(q.value(QStringLiteral("EMITENTE")))},
        {QStringLiteral("Agente"), texto(q.value(QStringLiteral("AGENTE")))},
        {QStringLiteral("Conta"), texto(q.value(QStringLiteral("CONTA")))},
        {QStringLiteral("Banco"), texto(q.value(QStringLiteral("BANCO")))},
        {QStringLiteral("Conta Corrente"), texto(q.value(QStringLiteral("CONTA_CORRENTE")))},
        {QStringLiteral("Emissão"), texto(q.value(QStringLiteral("EMISSAO")))},
        {QStringLiteral("Vencimento Original"), texto(q.value(QStringLiteral("VENCIMENTO_ORIGINAL")))},
        {QStringLiteral("Vencimento"), texto(q.value(QStringLiteral("VENCIMENTO")))},
        {QStringLiteral("Índice"), texto(q.value(QStringLiteral("INDICE")))},
        {QStringLiteral("Valor"), texto(q.value(QStringLiteral("CIFRA"))) + QLatin1Char(' ') + valor("VALOR")},
        {QStringLiteral("Multa"), valor("MULTA")},
        {QStringLiteral("Mora Diária"), valor("MORA_DIARIA")},
        {QStringLiteral("Desconto"), valor("DESCONTO") + QStringLiteral("  ") + texto(q.value(QStringLiteral("DATA_DESCONTO")))},
        {QStringLiteral("Abatimento"), valor("ABATIMENTO")},
        {QStringLiteral("Valor Atualizado"), valor("VALOR_ATUALIZADO")},
        {QStringLiteral("Criação"), texto(q.value(QStringLiteral("CRIACAO")))},
        {QStringLiteral("Observação"), texto(q.value(QStringLiteral("OBSERVACAO")))},
    };
    report::Band& titulo = relatorio.titleBand();
    // The current company's logo, read once; without one the space stays empty.
    auto& logotipo = titulo.add<report::ImageItem>(QStringLiteral("imgLogotipo"));
    // Left, top, width and height: the logo ends at 30 across and 14 down, so the heading and user
    // labels start at 32 and the lines of data at 16.
    logotipo.setGeometry(0, 0, 30, 14);
    logotipo.picture = LogotipoEmpresa();
    auto& cabecalho = titulo.add<report::LabelItem>(QStringLiteral("lbTitulo"));
    cabecalho.setGeometry(32, 0, 128, 8);
    cabecalho.text = QStringLiteral("Título a Receber Manual");
    auto& usuario = titulo.add<report::LabelItem>(QStringLiteral("lbUsuario"));
    usuario.setGeometry(32, 9, 128, 5);
    usuario.text = QStringLiteral("Usuário: ") + UsuarioBanco();
    int y = 16;
    // Each entry gives a caption label and a value label at the same height. The item names carry
    // y, which differs for each line, so they stay unique: lb16 and vl16, then lb22 and vl22.
    for (const auto& [rotulo, conteudo] : linhas) {
        auto& r = titulo.add<report::LabelItem>(QStringLiteral("lb") + QString::number(y));
        r.setGeometry(0, y, 45, 5);
        r.text = rotulo + QLatin1Char(':');
        auto& v = titulo.add<report::LabelItem>(QStringLiteral("vl") + QString::number(y));
        // The caption ends at 45 and the value starts at 47, which leaves a gap of 2 between the
        // columns.
        v.setGeometry(47, y, 140, 5);
        v.text = conteudo;
        // Labels are 5 high and the step is 6, so lines do not touch.
        y += 6;
    }
    // After the loop y is already one step past the last line. With the 23 entries above it is 16
    // + 23 * 6 = 154, so the band is 158 high. A fixed height would have to be changed with each
    // new entry.
    titulo.height = y + 4;
    auto& emissao = relatorio.pageFooter().add<report::LabelItem>(QStringLiteral("lbEmissao"));
    emissao.setGeometry(0, 1, 120, 5);
    // This is the moment of printing, taken from the program's clock; it is neither the title's
    // own issue date nor the date passed to GeraRelatorio().
    emissao.text = QStringLiteral("Emissão: ") + text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), ui::Now());
    auto& rotuloPagina = relatorio.pageFooter().add<report::LabelItem>(QStringLiteral("lbPagina"));
    rotuloPagina.setGeometry(160, 1, 18, 5);
    rotuloPagina.text = QStringLiteral("Página:");
    // The page number is not known while the layout is built, so a system item stands here and is
    // filled in when pages are produced. It starts at 178, where the "Página:" label ends.
    auto& pagina = relatorio.pageFooter().add<report::SystemItem>(QStringLiteral("sdPagina"));
    pagina.setGeometry(178, 1, 12, 5);
    pagina.value = report::SystemValue::PageNumber;
    relatorio.pageFooter().height = 8;
}

} // namespace

// GeraArquivo chooses the outcome: 1 stores the report as a PDF attachment, any other value shows
// the preview. Data becomes :hoje, the day up to which receipts count and whose index value is
// used. Chave selects the title and is also the key of the attachment row.
void TF_Titulo_Receber_Novo::GeraRelatorio(int GeraArquivo, const QDateTime& Data, const QVariant& Chave)
{
    db::Connection& base = BaseDados();
    db::Query q(base, kSqlRelatorio);
    q.bind(QStringLiteral("chave"), Chave);
    q.bind(QStringLiteral("hoje"), Data);
    q.exec();
    // next() must succeed before montaRelatorio() runs, because that function reads the current
    // row. Without a row nothing is shown or stored, and only mode 0 tells the user; the other
    // modes return silently.
    if (!q.next()) {
        if (GeraArquivo == 0)
            ui::MessageDlg(QStringLiteral("Não Existe dados para ser impresso."), ui::mtInformation, ui::mbOK);
        return;
    }
    report::Report relatorio;
    montaRelatorio(relatorio, q);
    // The report is a local object, so the preview must not keep a reference to it after this
    // method returns.
    if (GeraArquivo != 1) {
        MostraRelatorio(relatorio, this);
        return;
    }
    // The PDF is written to a folder of its own under its base name only, and goes with it.
    QTemporaryDir pasta;
    // Checked before use, since an invalid QTemporaryDir gives no usable path to write to. Its
    // destructor removes the folder on each way out, including the exceptions thrown below.
    if (!pasta.isValid())
        throw std::runtime_error("Não foi possível criar a pasta temporária do relatório.");
    // fileName() drops any directory part, so the file stays inside the temporary folder. Key 57
    // gives a name that starts with TR57_ and ends in .PDF. The same bare name is stored in the
    // database, without the temporary path.
    const QString nome = QFileInfo(q.value(QStringLiteral("ARQUIVO")).toString() + QStringLiteral(".PDF")).fileName();
    const QString caminho = pasta.filePath(nome);
    relatorio.exportPdf(caminho);
    QFile arquivo(caminho);
    // This also catches an export that left no file behind, before anything is written to the
    // database.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível ler o relatório " + nome).toStdString());
    // The whole PDF is held in memory, because the same bytes may be bound twice: to the update
    // and then to the insert.
    const QByteArray bytes = arquivo.readAll();
    // Closed before the folder is removed, since some platforms refuse to delete an open file.
    arquivo.close();
    // The transaction begins only once the PDF has been produced and read, so a failure in the
    // report leaves the attachment table untouched and no transaction stays open during the
    // export.
    db::TransactionGuard anexo(base);
    // The update goes first because the title may already have an attachment row. Its report is
    // then replaced and the row's other columns keep their values.
    const int atualizados = db::Query::run(
        base,
        QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER_ANEXO SET NOME_RELATORIO = :nome, RELATORIO_APROVACAO = :relatorio"
                       " WHERE SEQUENCIAL_TITULO_RECEBER = :chave"),
        {{QStringLiteral("nome"), nome}, {QStringLiteral("relatorio"), bytes}, {QStringLiteral("chave"), Chave}});
    // No row was changed, so the title has no attachment yet and one is inserted. The sequence is
    // drawn only in this case. The first run for a title updates 0 rows and inserts; the next one
    // updates that row and skips this step.
    if (atualizados == 0)
        db::Query::run(base,
                       QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_RECEBER_ANEXO (ID_TITULO_RECEBER_ANEXO, SEQUENCIAL_TITULO_RECEBER,"
                                      " NOME_RELATORIO, RELATORIO_APROVACAO) VALUES (:id, :chave, :nome, :relatorio)"),
                       {{QStringLiteral("id"), ProximoValorSequencia(base, QStringLiteral("zorva_fin.sq_titulo_receber_anexo"))},
                        {QStringLiteral("chave"), Chave}, {QStringLiteral("nome"), nome}, {QStringLiteral("relatorio"), bytes}});
    // Reached only when neither statement threw; it covers the update and the insert alike.
    anexo.commit();
}

} // namespace zorva
