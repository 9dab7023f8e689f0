// The "Boleto" tab: the boletos generated for the title and its five buttons (show, generate,
// e-mail, complementary and substitute title); and the "Serasa/PEFIN" tab, whose button makes the
// boleto of the title's credit-bureau item through a temporary title.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/ServicoBoletoTitulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "cte/DialogosCte.h"
#include "cte/ServicoTela.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Notify.h"
#include "platform/text/Format.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace zorva {

namespace {

// The newest boleto comes first, with the id breaking ties between equal dates; btEnviaBoletoClick
// relies on this order when it takes the first row. An origin other than 'A', NULL included, is
// shown as "Manual".
const QString kSqlBoletos = QStringLiteral(
    "SELECT /*PRG #4050*/ B.ID_TITULO_RECEBER_BOLETO, B.SEQUENCIAL_TITULO_RECEBER, B.BOLETO_IMPRESSO, B.NOME_ARQUIVO,\n"
    "       B.USUARIO_CRIACAO, B.DATA_CRIACAO, B.ORIGEM, B.VALOR_BOLETO, B.JUSTIFICATIVA,\n"
    "       DECODE(B.ORIGEM, 'A', 'Faturamento', 'Manual') DESCRICAO_ORIGEM\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER_BOLETO B WHERE B.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " ORDER BY B.DATA_CRIACAO DESC, B.ID_TITULO_RECEBER_BOLETO DESC");

// The PEFIN item (communication "B") of the title, with its remittance's closing.
const QString kSqlBoletoSerasa = QStringLiteral(
    "SELECT /*PRG #4050*/ I.CODIGO_EMPRESA, I.DATA_EMISSAO, I.DATA_VENCIMENTO, I.VALOR_BOLETO, I.ID_ESPECIE_COBRANCA,\n"
    "       I.ID_SERASA_PEFIN_ITEM, I.SEQUENCIAL_TITULO_GERADO, I.NUMERO_TITULO, I.NUMERO_TITULO_BANCO, I.DATA_BASE,\n"
    "       S.DATA_FECHAMENTO, S.USUARIO_FECHAMENTO, S.NUMERO_REMESSA\n"
    "  FROM ZORVA_FIN.SERASA_PEFIN_ITEM I\n"
    "  JOIN ZORVA_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D ON D.ID_SERASA_PEFIN_ITEM = I.ID_SERASA_PEFIN_ITEM\n"
    "  LEFT JOIN ZORVA_FIN.SERASA_PEFIN S ON S.ID_SERASA_PEFIN = I.ID_SERASA_PEFIN\n"
    " WHERE D.SEQUENCIAL_TITULO_RECEBER = :titulo AND I.INDICADOR_TIPO_COMUNICADO = 'B'");

// Lists the titles tied to the item, not just the one in the editor. The outer joins keep a title
// that has no index or no species.
const QString kSqlOrigemSerasa = QStringLiteral(
    "SELECT /*PRG #4050*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER CHAVE, X.DESCRICAO INDICE, E.CODIGO_ESPECIE,\n"
    "       T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR\n"
    "  FROM ZORVA_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER\n"
    "  LEFT JOIN ZORVA_FIN.INDICE X ON X.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    " WHERE D.ID_SERASA_PEFIN_ITEM = :item\n"
    " ORDER BY T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER");

const QString kPerguntaGerar = QStringLiteral("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?");
// Shared by the generate button and by the substitute path of complementaOuSubstitui; both refuse
// a title that has rows in Q_Baixa.
const QString kComHistorico = QStringLiteral(
    "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção Complementar!");

// Only shows the message and returns, so each caller has to leave its own flow afterwards.
void informa(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtInformation, ui::mbOK);
}

// The file name a stored boleto is written under: its last part only, so that a stored name
// with folders or ".." cannot leave the folder it is written to.
QString nomeSeguro(const QString& nome)
{
    // For example "pasta/x.pdf" gives "x.pdf", while "pasta/" leaves an empty name and falls back
    // to "boleto.pdf". "." and ".." come through fileName() unchanged and need their own test.
    const QString base = QFileInfo(nome.trimmed()).fileName();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("boleto.pdf");
    return base;
}

} // namespace

// Creates the query, the grid and the buttons but reads nothing; the rows arrive when LeBoletos
// binds the title and opens the query.
void TF_Titulo_Receber_Novo_Detalhe::buildBoleto()
{
    qryTituloReceberBoleto = CriaConsultaTela(this, QStringLiteral("qryTituloReceberBoleto"), kSqlBoletos);
    // Tied to AfterOpen so that the format is applied again each time LeBoletos reopens the query.
    qryTituloReceberBoleto->AfterOpen = [](db::Dataset& d) {
        d.FieldByName(QStringLiteral("VALOR_BOLETO")).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(qryTituloReceberBoleto);
    grdBoleto = new ui::TDBGrid(tsBoleto, QStringLiteral("grdBoleto"));
    grdBoleto->setFitColumnsToContent(true);
    grdBoleto->setDataSource(fonte);
    grdBoleto->setReadOnly(true);
    for (const auto& [coluna, titulo] : {std::pair{"DESCRICAO_ORIGEM", "Origem"}, {"DATA_CRIACAO", "Criação"},
                                         {"USUARIO_CRIACAO", "Usuário"}, {"VALOR_BOLETO", "Valor Boleto"},
                                         {"JUSTIFICATIVA", "Justificativa"}})
        grdBoleto->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));

    pnBotoesBoleto = new ui::TPanel(tsBoleto, QStringLiteral("pnBotoesBoleto"));
    auto* botoes = new QHBoxLayout(pnBotoesBoleto);
    // Holds the layout by reference, so it is usable only inside this method. The buttons stand in
    // the order of the calls below.
    const auto botao = [&](const char* nome, const char* legenda) {
        auto* b = new ui::TSpeedButton(pnBotoesBoleto, QLatin1String(nome), QString::fromUtf8(legenda));
        botoes->addWidget(b);
        return b;
    };
    btVisualizaBoleto = botao("btVisualizaBoleto", "Visualiza");
    btAtualizarBoleto = botao("btAtualizarBoleto", "Atualizar");
    btEnviaBoleto = botao("btEnviaBoleto", "Envia");
    btComplementar = botao("btComplementar", "Complementar");
    btSubstituir = botao("btSubstituir", "Substituir");
    botoes->addStretch();
    auto* coluna = new QVBoxLayout(tsBoleto);
    coluna->addWidget(pnBotoesBoleto);
    coluna->addWidget(grdBoleto);
    btVisualizaBoleto->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btVisualizaBoletoClick);
    btAtualizarBoleto->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btAtualizarBoletoClick);
    btEnviaBoleto->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btEnviaBoletoClick);
    btComplementar->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btComplementarClick);
    btSubstituir->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btSubstituirClick);
}

// Lays out two linked sets of data: the title's item in the text fields, from Q_BoletoSerasa, and
// the titles tied to that item in the grid, from Q_OrigemSerasa. LePefin fills both, the item
// first.
void TF_Titulo_Receber_Novo_Detalhe::buildPefin()
{
    Q_BoletoSerasa = CriaConsultaTela(this, QStringLiteral("Q_BoletoSerasa"), kSqlBoletoSerasa);
    Q_OrigemSerasa = CriaConsultaTela(this, QStringLiteral("Q_OrigemSerasa"), kSqlOrigemSerasa);
    Q_OrigemSerasa->AfterOpen = [](db::Dataset& d) {
        d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(Q_OrigemSerasa);
    grdOrigemSerasa = new ui::TDBGrid(tsPefin, QStringLiteral("grdOrigemSerasa"));
    grdOrigemSerasa->setFitColumnsToContent(true);
    grdOrigemSerasa->setDataSource(fonte);
    grdOrigemSerasa->setReadOnly(true);
    for (const auto& [coluna, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"CHAVE", "Chave"}, {"INDICE", "Índice"},
                                         {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
                                         {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}})
        grdOrigemSerasa->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
    grdOrigemSerasa->ColumnByField(QStringLiteral("VALOR"))->setFooter(ui::fkSum, QStringLiteral(",0.00"));
    btVisualizaPefin = new ui::TSpeedButton(tsPefin, QStringLiteral("btVisualizaPefin"), QStringLiteral("Visualiza"));
    // Stays off until LePefin finds an item for the title.
    btVisualizaPefin->setEnabled(false);
    Q_BoletoSerasa->AfterOpen = [](db::Dataset& d) {
        d.FieldByName(QStringLiteral("VALOR_BOLETO")).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    auto* item = new db::DataSource(this);
    item->SetDataSet(Q_BoletoSerasa);
    auto* painel = new ui::TPanel(tsPefin, QStringLiteral("pnItemPefin"));
    FichaCampos linhas(*painel);
    QWidget* p = linhas.painel();
    const auto texto = [&](const char* nome, const char* coluna) { return TextoDados(p, QLatin1String(nome), item, QLatin1String(coluna)); };
    linhas.linha(QStringLiteral("Remessa"), {texto("dbtRemessaPefin", "NUMERO_REMESSA"), texto("dbtFechamentoPefin", "DATA_FECHAMENTO")});
    linhas.linha(QStringLiteral("Título"), {texto("dbtTituloPefin", "NUMERO_TITULO"), texto("dbtVencimentoPefin", "DATA_VENCIMENTO"),
                                            texto("dbtValorPefin", "VALOR_BOLETO")});
    auto* coluna = new QVBoxLayout(tsPefin);
    coluna->addWidget(btVisualizaPefin);
    coluna->addWidget(painel);
    coluna->addWidget(grdOrigemSerasa);
    btVisualizaPefin->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btVisualizaPefinClick);
}

// Must run again whenever the title changes or a boleto is generated, because temBoleto and the
// e-mail button work on the rows loaded here. The query is closed first so that the new key takes
// effect on opening.
void TF_Titulo_Receber_Novo_Detalhe::LeBoletos()
{
    qryTituloReceberBoleto->Close();
    qryTituloReceberBoleto->ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    qryTituloReceberBoleto->Open();
}

// Answers from the rows already loaded, without asking the database. A query not opened yet counts
// as no boleto, and a boleto made elsewhere is seen only after the next LeBoletos.
bool TF_Titulo_Receber_Novo_Detalhe::temBoleto() const
{
    return qryTituloReceberBoleto->Active() && !qryTituloReceberBoleto->IsEmpty();
}

// Stores pending edits before an action whose checks read the title from the database by its key;
// otherwise they would judge the old values. An exception from Grava stops the action too. The row
// goes back to edit mode, so the user can carry on editing.
void TF_Titulo_Receber_Novo_Detalhe::gravaAntesDaAcao()
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    if (!db::IsEditState(titulo.State()) || !registroAlterado())
        return;
    Grava();
    if (titulo.State() == db::DatasetState::Browse)
        titulo.Edit();
}

// Stops the caller with Abort when an invoice linked to the title has a state other than 'A'. A
// title without a link passes, since the inner joins return no row. With several such invoices the
// message names the first one returned.
void TF_Titulo_Receber_Novo_Detalhe::VerificaSituacaoNota(const QVariant& p_sequencial_titulo_receber)
{
    // The NVL on SITUACAO matters: NULL <> 'A' is not true in SQL, so without it an invoice with
    // no state would drop out of the result and let the boleto through.
    const auto nota = AbreConsultaParametros(
        QStringLiteral("SELECT /*PRG #4050*/ NF.SITUACAO, NVL(NS.NOTA_SAIDA, NF.NUMERO_DOCUMENTO) NUMERO\n"
                       "  FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
                       "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA = R.SEQUENCIAL_NOTA\n"
                       "  JOIN ZORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
                       " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo AND NVL(NF.SITUACAO, ' ') <> 'A'"),
        {{QStringLiteral("titulo"), p_sequencial_titulo_receber}});
    if (nota->IsEmpty())
        return;
    ui::MessageDlg(QStringLiteral("Só é possível visualizar o boleto se a Nota Fiscal ")
                       + nota->FieldByName(QStringLiteral("NUMERO")).AsString()
                       + QStringLiteral(" estiver Autorizada! Por favor, verifique!"),
                   ui::mtError, ui::mbOK);
    throw ui::Abort();
}

// Leaves only show and e-mail available for a title with a supplier authorization code. It must
// run after HabilitaBotoesBoleto, which sets all five buttons and would undo this. The panel is
// disabled first and the two buttons are then switched on again, whatever state they had before.
void TF_Titulo_Receber_Novo_Detalhe::RestringeBoletoFornecedor()
{
    if (campo("SUPPLIER_CODIGO_AUTORIZACAO").IsNull())
        return;
    HabilitaControles(pnBotoesBoleto, false);
    btVisualizaBoleto->setEnabled(true);
    btEnviaBoleto->setEnabled(true);
}

// A title of a collection species with no outgoing invoice under method A, of a species of type
// "CO", or of invoicing, may have boletos.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaBotoesBoleto()
{
    // Only links with an invoice key are counted, so a title whose links all have a NULL
    // SEQUENCIAL_NOTA still counts as having no invoice.
    const bool semNota = db::Query::scalar(BaseDados(),
                                           QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER\n"
                                                          " WHERE SEQUENCIAL_TITULO_RECEBER = :t AND SEQUENCIAL_NOTA IS NOT NULL"),
                                           {{QStringLiteral("t"), campo("CHAVE").Value()}})
                             .toInt()
        == 0;
    // NULL and 0 both mean that the title has no collection species.
    const bool comEspecie = !campo("ID_ESPECIE_COBRANCA").IsNull() && campo("ID_ESPECIE_COBRANCA").AsInteger() != 0;
    // The invoice and "METODO_A" conditions bind only the first alternative. A title with an
    // outgoing invoice and origin "F" still gets its buttons, because the last test is enough
    // alone.
    const bool habilita = (comEspecie && semNota && lista_.CALCULO_FATURAMENTO == QLatin1String("METODO_A"))
        || campo("TIPO_COBRANCA").AsString() == QLatin1String("CO") || campo("ORIGEM").AsString() == QLatin1String("F");
    for (ui::TSpeedButton* b : {btVisualizaBoleto, btAtualizarBoleto, btEnviaBoleto, btComplementar, btSubstituir})
        b->setEnabled(habilita);
}

void TF_Titulo_Receber_Novo_Detalhe::btVisualizaBoletoClick(QObject*)
{
    if (!btVisualizaBoleto->isEnabled())
        return;
    if (!temBoleto()) {
        // After a yes the method ends even if a boleto was made; showing it takes another click.
        // The generate handler is called directly and makes its own checks.
        if (ui::MessageDlg(kPerguntaGerar, ui::mtWarning, ui::mbYes | ui::mbNo) == ui::mrYes)
            btAtualizarBoletoClick(btAtualizarBoleto);
        return;
    }
    // Checked at each showing and not only at generation, since the invoice's state may have
    // changed after the boleto was made.
    VerificaSituacaoNota(campo("CHAVE").Value());
    if (!ServicoTela<ServicoBoletoTitulo>::Cria(this)->ImprimeBoletoGerado(campo("CHAVE").AsFloat(), true))
        informa(QStringLiteral("Não há boleto gerado para este título!"));
}

// The boleto dialog of this title, once its account and species are homologated; the value is
// locked when the company's sales parameters give abatements on the boleto.
void TF_Titulo_Receber_Novo_Detalhe::btAtualizarBoletoClick(QObject*)
{
    // Comes before the checks because they query the stored title; a value still being typed would
    // otherwise be missed.
    gravaAntesDaAcao();
    const QVariant chave = campo("CHAVE").Value();
    VerificaSituacaoNota(chave);
    // One row in Q_Baixa is enough to refuse. Such a title has to go through the complementary
    // boleto, which in turn requires this history.
    if (!Q_Baixa->IsEmpty()) {
        informa(kComHistorico);
        return;
    }
    // Counts the title's instructions that change its value, but only when a boleto exists. A
    // title with one such instruction and no boleto gives 0 and may go on; with a boleto it gives
    // 1 and is refused, leaving the substitute or complementary route.
    const int valorModificado = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT /*PRG #4050*/ COUNT(*) FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
                       "  JOIN ZORVA_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
                       " WHERE I.SEQUENCIAL_TITULO_RECEBER = :t AND C.CAMPO_MODIFICACAO = 'V' AND C.TIPO_COMPLEMENTO = 'N'\n"
                       "   AND C.ATUALIZA_TITULO = 1\n"
                       "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER_BOLETO B WHERE B.SEQUENCIAL_TITULO_RECEBER = :t)"),
        {{QStringLiteral("t"), chave}}).toInt();
    if (valorModificado > 0) {
        informa(QStringLiteral("Operação não permitida porque o valor original do título já foi modificado. Por favor utilize "
                               "a opção Substituir ou Complementar!"));
        return;
    }
    // Needed here because the show and e-mail handlers call this method directly, without a click
    // on its button.
    if (!btAtualizarBoleto->isEnabled())
        return;
    if (!ServicoTela<ServicoBoletoTitulo>::Registrada())
        TelaNaoDisponivel(QStringLiteral("Impressão Boleto"));
    // The first account filled in wins: the correspondent one, then the title's own, then the
    // bank's default. With no correspondent, 12 on the title and 30 on the bank, the result is 12.
    // The outer join keeps a title without a bank, which then has just its own two accounts to
    // choose from.
    const QVariant conta = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT NVL(t.SEQ_CONTA_CORRESPONDENTE, NVL(t.SEQUENCIAL_CONTA_CORRENTE, b.SEQ_CONTA_CORRENTE_DEFAULT))\n"
                       "  FROM ZORVA_FIN.TITULO_RECEBER t LEFT JOIN ZORVA_FIN.BANCO b ON b.CODIGO_BANCO = t.CODIGO_BANCO\n"
                       " WHERE t.SEQUENCIAL_TITULO_RECEBER = :t"),
        {{QStringLiteral("t"), chave}});
    const QString numeroConta = db::Query::scalar(BaseDados(),
                                                  QStringLiteral("SELECT NUMERO_CONTA FROM ZORVA_FIN.CONTA_CORRENTE "
                                                                 "WHERE SEQUENCIAL_CONTA_CORRENTE = :c"),
                                                  {{QStringLiteral("c"), conta}})
                                    .toString();
    // The collection species id is preferred, and the code is used only when the id is NULL. An id
    // of 0 is passed on as 0, although HabilitaBotoesBoleto treats it as no species.
    const db::Field& especie = campo(campo("ID_ESPECIE_COBRANCA").IsNull() ? "CODIGO_ESPECIE_COBRANCA" : "ID_ESPECIE_COBRANCA");
    if (!BoletoHomologado(numeroConta, conta.toLongLong(), especie.AsInteger()))
        throw ui::Abort();
    const bool trava = db::Query::scalar(BaseDados(),
                                         QStringLiteral("SELECT DESCONTO_ABATIMENTO_BOLETO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                                         {{QStringLiteral("e"), campo("CODIGO_EMPRESA").Value()}})
                           .toInt()
        == 1;
    // The list is read again only when the dialog answers true, so that temBoleto and the grid
    // take in the new boleto.
    if (ServicoTela<ServicoBoletoTitulo>::Cria(this)->AbreImpressaoBoleto(chave.toDouble(), trava))
        LeBoletos();
}

// The newest boleto e-mailed to the client through the notification composer, its file
// written to a private folder that is removed afterwards.
void TF_Titulo_Receber_Novo_Detalhe::btEnviaBoletoClick(QObject*)
{
    if (!btEnviaBoleto->isEnabled())
        return;
    if (!temBoleto()) {
        if (ui::MessageDlg(kPerguntaGerar, ui::mtWarning, ui::mbYes | ui::mbNo) == ui::mrYes)
            btAtualizarBoletoClick(btAtualizarBoleto);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Deseja Gerar Notificação para o Título Selecionado?"), ui::mtConfirmation,
                       ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    // The grid shares this query, so its cursor may stand on an older boleto. Going to the first
    // row picks the newest, thanks to the ORDER BY of kSqlBoletos, and moves the grid's selection
    // as well.
    qryTituloReceberBoleto->First();
    // The folder is deleted when this object goes out of scope, so it has to live until the
    // composer is closed: the attachment carries only the path. Being declared before the form's
    // guard, it is destroyed after the form.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("Não foi possível criar uma pasta temporária");
    const QString nome = nomeSeguro(qryTituloReceberBoleto->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
    const QString caminho = QDir(pasta.path()).filePath(nome);
    {
        // The inner block closes the file, and so flushes it, before the composer is asked for its
        // size and the user can send it.
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly)
            || arquivo.write(qryTituloReceberBoleto->FieldByName(QStringLiteral("BOLETO_IMPRESSO")).Value().toByteArray()) < 0)
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1").arg(caminho).toStdString());
    }

    const QVariant entidade = campo("ID_ENTIDADE").Value();
    // Owned here until AddObject takes it over. The tag lambda works through this pointer, so tags
    // can be added only before that move.
    auto destinatario = std::make_unique<TEntidade>();
    destinatario->idEntidade = entidade;
    const auto tag = [&](const char* nomeTag, const QVariant& valor) { destinatario->adicionarTag(QLatin1String(nomeTag), valor); };
    tag("<EMPRESA_CNPJ>", campo("CGC_EMPRESA").Value());
    tag("<EMPRESA_RAZAO_SOCIAL>", campo("RAZAO_SOCIAL_EMPRESA").Value());
    tag("<EMPRESA_ENDERECO>", campo("ENDERECO_EMPRESA").Value());
    tag("<EMPRESA_CEP>", campo("CEP_EMPRESA").Value());
    tag("<EMPRESA_UF>", campo("UF_EMPRESA").Value());
    tag("<EMPRESA_CIDADE>", campo("CIDADE_EMPRESA").Value());
    tag("<LISTA_ANEXO>", nome);
    tag("<CLIENTE_CNPJ>", campo("CGC").Value());
    tag("<CLIENTE_RAZAO_SOCIAL>", campo("RAZAO_SOCIAL_CLIENTE").Value());
    for (const char* vazia : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                              "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                              "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
                              "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
        tag(vazia, QString());
    tag("<RAZAO_SOCIAL_REPRESENTANTE>", campo("RAZAO_SOCIAL_REPRESENTANTE").Value());
    // MIN reduces several invoices to one: for notes 120 and 125 the tag gets 120. Without a
    // linked invoice the aggregate still returns one row, holding NULL.
    tag("<TITULO_NUMERO_NOTA>",
        db::Query::scalar(BaseDados(),
                          QStringLiteral("SELECT /*PRG #4050*/ MIN(NS.NOTA_SAIDA) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
                                         "  JOIN ZORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA = R.SEQUENCIAL_NOTA\n"
                                         " WHERE R.SEQUENCIAL_TITULO_RECEBER = :t"),
                          {{QStringLiteral("t"), campo("CHAVE").Value()}}));
    tag("<TITULO_DATA_VENCIMENTO>", campo("DATA_VENCIMENTO").Value());
    TListaEntidades entidades;
    entidades.AddObject(entidade.toString(), std::move(destinatario));

    const QVariant empresa = campo("CODIGO_EMPRESA").Value();
    auto* notify = new TF_Notify(this);
    // Frees the composer on each way out, exceptions included. It is declared after entidades,
    // whose address the form receives, so the form goes first while the list still exists.
    struct Libera {
        TF_Notify* f;
        ~Libera() { f->Free(); }
    } libera{notify};
    notify->gerenciarNotificacoes(1, QStringLiteral("ZORVA_VEN.ENTIDADE"), &entidades, empresa.toDouble(), true);
    TAnexo anexo;
    anexo.nomeArquivo = nome;
    anexo.caminhoArquivo = caminho;
    anexo.tamanhoArquivo = notify->getTamanhoArquivoFormatado(caminho);
    anexo.idEntidade = 0;
    notify->adicionarAnexo(anexo, 0);
    // The process test sits in the ON clause, not in the WHERE, so a company whose text belongs to
    // another process still returns its parameter row, with subject and message NULL.
    const auto parametro = AbreConsultaParametros(
        QStringLiteral("SELECT /*PRG #4050*/ NVL(P.ENVIAR_EMAIL_BOLETO, 0) ENVIAR, A.ASSUNTO, A.MENSAGEM\n"
                       "  FROM ZORVA_FIN.PARAMETROS P\n"
                       "  LEFT JOIN ZORVA.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO AND A.ID_PROCESSO_NOTIFICACAO = 1\n"
                       " WHERE P.CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), empresa}});
    // With another value, or without a parameter row, the composer keeps the subject and message
    // it already has.
    if (!parametro->IsEmpty() && parametro->FieldByName(QStringLiteral("ENVIAR")).AsInteger() == 1) {
        notify->edtAssunto->setText(parametro->FieldByName(QStringLiteral("ASSUNTO")).AsString());
        notify->meMensagens->setText(parametro->FieldByName(QStringLiteral("MENSAGEM")).AsString());
    }
    notify->ShowModal();
}

// Both routes need a boleto, a linked invoice in state 'A' if there is one, a title that did not
// itself come from such a conversion, the bank withdrawal and an updated value above zero. They
// differ on history: a complement requires rows in Q_Baixa and a substitute requires none. The
// dialog opens only after all of these hold.
void TF_Titulo_Receber_Novo_Detalhe::complementaOuSubstitui(const QString& origem)
{
    // Only "C" means complementary; whatever else is passed follows the substitute rules.
    const bool complementar = origem == QLatin1String("C");
    if (!temBoleto()) {
        informa(QStringLiteral("Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"));
        return;
    }
    const QVariant chave = campo("CHAVE").Value();
    VerificaSituacaoNota(chave);
    // Keeps conversions from chaining: a title that is the destination of a conversion of origin
    // 'B' cannot be the source of another one.
    const bool destinoConversao =
        db::Query::scalar(BaseDados(),
                          QStringLiteral("SELECT /*PRG #4050*/ COUNT(*) FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER I\n"
                                         "  JOIN ZORVA_FIN.CONVERSAO_TITULO_RECEBER C ON C.SEQUENCIAL_CONVERSAO = I.SEQUENCIAL_CONVERSAO\n"
                                         " WHERE I.SEQUENCIAL_TITULO_DESTINO = :t AND C.ORIGEM = 'B'"),
                          {{QStringLiteral("t"), chave}})
            .toInt()
        > 0;
    if (destinoConversao) {
        ui::MessageDlg(complementar ? QStringLiteral("Não é permitido gerar um Boleto Complementar de um Título que foi originado "
                                                     "de um Boleto Substituto ou Complementar! ")
                                    : QStringLiteral("Não é permitido gerar um Boleto Substituto de um Título que foi originado "
                                                     "de um Boleto Substituto ou Complementar! "),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    // The two tests below exclude each other: with one row in Q_Baixa a complement goes on and a
    // substitute stops, and with none it is the reverse.
    const bool historico = !Q_Baixa->IsEmpty();
    if (complementar && !historico) {
        informa(QStringLiteral("Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize "
                               "a opção Substituir!"));
        return;
    }
    if (!complementar && historico) {
        informa(kComHistorico);
        return;
    }
    // The result is used in two ways: it must be exactly 1 for the dialog to open, while a
    // substitute's refusal only asks whether it is 0.
    const int retirada = db::Query::scalar(BaseDados(),
                                           QStringLiteral("SELECT ZORVA_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO(:t) FROM DUAL"),
                                           {{QStringLiteral("t"), chave}})
                             .toInt();
    // Calculated by the database for the stored title, so the row in the editor, which may be out
    // of date, does not decide.
    const double atualizado =
        db::Query::scalar(BaseDados(), QStringLiteral("SELECT ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:t) FROM DUAL"),
                          {{QStringLiteral("t"), chave}})
            .toDouble();
    // Used only to name the required instruction in the refusal messages; it has no part in the
    // decision.
    const QString instrucao = db::Query::scalar(BaseDados(),
                                                QStringLiteral("SELECT CODIGO_INSTRUCAO_CANCELAMENTO FROM ZORVA_VEN.PARAMETROS "
                                                               "WHERE CODIGO_EMPRESA = :e"),
                                                {{QStringLiteral("e"), campo("CODIGO_EMPRESA").Value()}})
                                  .toString();
    if (retirada == 1 && atualizado > 0) {
        auto* dialogo = new TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(*lista_.Q_Titulo_Receber, plano_contas_unificado,
                                                                               nUtilizaEmpresaLocal, this);
        struct Libera {
            ui::TForm* f;
            ~Libera() { f->Free(); }
        } libera{dialogo};
        // Has to be set before ShowModal, as it tells the dialog which of the two routes it is
        // running.
        dialogo->v_origem_processo = origem;
        if (!complementar)
            dialogo->setCaption(QStringLiteral("Título a Receber Detalhe - Boleto Substituto"));
        // The open value is read again however the dialog ends.
        struct Depois {
            TF_Titulo_Receber_Novo_Detalhe& e;
            // Runs before the dialog is freed, because depois is declared after libera. The
            // refresh goes through ui::guarded since an exception leaving a destructor would end
            // the program.
            ~Depois()
            {
                ui::guarded([&] { e.DepoisDoComplemento(); });
            }
        } depois{*this};
        dialogo->ShowModal();
        return;
    }
    // A complement gets one message for both causes, while a substitute tells them apart. With
    // retirada 1 and an updated value of 0 the title is reported as settled; with retirada 0 the
    // missing instruction is named.
    if (complementar) {
        informa(QStringLiteral("Operação não permitida! O título não possui a instrução (") + instrucao
                + QStringLiteral(") de retirada do banco, ou já está baixado. Por favor verifique!"));
    } else if (retirada != 0) {
        informa(QStringLiteral("Operação não permitida porque o título já foi baixado. Por favor verifique!"));
    } else {
        informa(QStringLiteral("Operação não permitida! O título não possui a instrução (") + instrucao
                + QStringLiteral(") de retirada do banco. Por favor verifique!"));
    }
}

// Brings the editor up to date after the complementary or substitute dialog, even when the user
// cancelled it or it failed.
void TF_Titulo_Receber_Novo_Detalhe::DepoisDoComplemento()
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    // The dialog may leave the row in Browse, and the open value below can be set only on a row
    // being edited.
    if (titulo.State() == db::DatasetState::Browse)
        titulo.Edit();
    campo("VALOR_ABERTO")
        .SetValue(db::Query::scalar(BaseDados(), QStringLiteral("SELECT ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:t) FROM DUAL"),
                                    {{QStringLiteral("t"), campo("CHAVE").Value()}}));
    // The order matters at the end: HabilitaBotoesBoleto sets all five buttons from the title's
    // data, and RestringeBoletoFornecedor then narrows them for a supplier title. Swapped, the
    // restriction would be lost.
    reabreInformacoes();
    AplicaTravas();
    HabilitaBotoesBoleto();
    RestringeBoletoFornecedor();
}

void TF_Titulo_Receber_Novo_Detalhe::btComplementarClick(QObject*)
{
    // The letter chooses the checks and is also handed to the dialog as v_origem_processo.
    complementaOuSubstitui(QStringLiteral("C"));
}

void TF_Titulo_Receber_Novo_Detalhe::btSubstituirClick(QObject*)
{
    complementaOuSubstitui(QStringLiteral("S"));
}

// Opens the item first, because the second query is bound to the item's id. btVisualizaPefinClick
// calls it again while it works, so values taken from Q_BoletoSerasa before a call must be copied
// if they are needed after it.
void TF_Titulo_Receber_Novo_Detalhe::LePefin()
{
    Q_BoletoSerasa->Close();
    Q_BoletoSerasa->ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    Q_BoletoSerasa->Open();
    Q_OrigemSerasa->Close();
    // Without an item there is no row to take the id from, so -1 is bound and the query can still
    // be opened.
    Q_OrigemSerasa->ParamByName(QStringLiteral("item"))
        .SetValue(Q_BoletoSerasa->IsEmpty() ? QVariant(-1) : Q_BoletoSerasa->FieldByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).Value());
    Q_OrigemSerasa->Open();
    btVisualizaPefin->setEnabled(!Q_BoletoSerasa->IsEmpty());
}

// The item's boleto is made on a temporary title that is removed again; the whole flow is one
// unit of work, so a failure at any step leaves neither the temporary title nor its mark on the
// item.
void TF_Titulo_Receber_Novo_Detalhe::btVisualizaPefinClick(QObject*)
{
    if (!btVisualizaPefin->isEnabled() || Q_BoletoSerasa->IsEmpty())
        return;
    // Refused only when both closing fields are NULL; a date or a user alone counts as closed. An
    // item without a remittance has both NULL through the outer join, so it is refused as well,
    // with no number in the message.
    if (Q_BoletoSerasa->FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull()
        && Q_BoletoSerasa->FieldByName(QStringLiteral("USUARIO_FECHAMENTO")).IsNull()) {
        ui::MessageDlg(QStringLiteral("Atenção! Não é possivel visualizar o boleto pois a remessa ")
                           + Q_BoletoSerasa->FieldByName(QStringLiteral("NUMERO_REMESSA")).AsString()
                           + QStringLiteral(" ainda não foi fechada. Por favor, verifique!"),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    // The item and its base date are copied now because LePefin closes and reopens this query
    // before they are used again.
    const QVariant item = Q_BoletoSerasa->FieldByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).Value();
    const QDate dataBase = Q_BoletoSerasa->FieldByName(QStringLiteral("DATA_BASE")).AsDateTime().date();
    db::Connection& base = BaseDados();
    try {
        // Covers everything up to the commit, the database procedure included. An exception on the
        // way destroys the guard uncommitted before the handler below runs.
        db::TransactionGuard guarda(base);
        db::Query::run(base, QStringLiteral("BEGIN zorva_fin.pkg_serasa_pefin_item.gera_boleto_pefin(:item); END;"),
                       {{QStringLiteral("item"), item}});
        // The procedure changed the item in the database while the open query still holds the old
        // row. Without this reread the key of the temporary title would be missing.
        LePefin();
        const QVariant temporario = Q_BoletoSerasa->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_GERADO")).Value();
        // List 10 is emptied before the temporary title's key goes in, so keys from an earlier use
        // are not taken along. The key is not among the arguments of GerarBoletoPefin, so this has
        // to come before that call.
        LimpaClausulaIn(10);
        GravaClausulaIn(10, temporario.toDouble());
        ServicoTela<ServicoBoletoTitulo>::Cria(this)->GerarBoletoPefin(item.toDouble(), campo("CODIGO_EMPRESA").AsFloat(), dataBase);
        db::Query::run(base, QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                       {{QStringLiteral("t"), temporario}});
        // Takes the deleted title's key off the item; otherwise the item would go on naming a
        // title that is no longer there.
        db::Query::run(base, QStringLiteral("UPDATE ZORVA_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = NULL\n"
                                            " WHERE ID_SERASA_PEFIN_ITEM = :item"),
                       {{QStringLiteral("item"), item}});
        guarda.commit();
    } catch (...) {
        // The unit of work is already undone here, but the query still shows the row read inside
        // it, with the temporary title's key. Reading again brings back the stored item, and the
        // original error then goes on to the caller.
        LePefin();
        throw;
    }
    // Read once more after the commit, so that the tab shows the item without its temporary title.
    LePefin();
}

} // namespace zorva
