#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "receivables/ServicoBoletoTitulo.h"

#include "cte/DialogosCte.h"
#include "cte/ServicoTela.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"
#include "platform/text/Format.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QRegularExpression>

namespace zorva {

namespace {

const QString kSqlGerado = QStringLiteral(
    "SELECT /*PRG #4050*/ T.*, T.SEQUENCIAL_TITULO_RECEBER CHAVE, EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
    "       LOC.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_LOCAL, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO, CE.NOME RAZAO_SOCIAL_CLIENTE,\n"
    "       EE.NOME EMITENTE, RE.NOME RAZAO_SOCIAL_REPRESENTANTE, EM.DESCRICAO DESCRICAO_EMPENHO,\n"
    "       OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, B.NOME NOME_BANCO,\n"
    "       CC.NUMERO_CONTA, CC.NOME NOME_CONTA_CORRENTE, BC.NOME NOME_BANCO_CORRESPONDENTE,\n"
    "       CCC.NUMERO_CONTA NUMERO_CONTA_CORRES, I.DESCRICAO DESCRICAO_INDICE,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ATUALIZADO,\n"
    "       SUBSTR(T.OBSERVACAO, 1, 250) DESC_OBSERVACAO\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    "  JOIN ZORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  JOIN ZORVA_VEN.V_ENTIDADE CE ON CE.ID_ENTIDADE = CL.ID_ENTIDADE\n"
    "  JOIN ZORVA_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    "  JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "  JOIN ZORVA_FIS.EMPRESA LOC ON LOC.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    "  LEFT JOIN ZORVA_FIN.CLIENTE CLE ON CLE.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE EE ON EE.ID_ENTIDADE = CLE.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE RE ON RE.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.CODIGO_ESPECIE = T.ID_ESPECIE_COBRANCA\n"
    "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN ZORVA_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CCC ON CCC.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE\n"
    "  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER IN\n"
    "       (SELECT D.SEQUENCIAL_TITULO_DESTINO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER D\n"
    "         WHERE D.SEQUENCIAL_TITULO_DESTINO IS NOT NULL AND D.SEQUENCIAL_CONVERSAO IN\n"
    "               (SELECT O.SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER O\n"
    "                 WHERE O.SEQUENCIAL_TITULO_ORIGEM = :sequencial_titulo_receber))\n"
    " ORDER BY T.SEQUENCIAL_TITULO_RECEBER");

// Accounts with the number at the bank (the local company's and its branches' only, when the
// installation restricts accounts to the company).
const QString kSqlContaDoBanco = QStringLiteral(
    "SELECT /*PRG #4050*/ C.SEQUENCIAL_CONTA_CORRENTE, C.NOME FROM ZORVA_FIN.CONTA_CORRENTE C\n"
    "  JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    " WHERE C.NUMERO_CONTA = :numero AND A.CODIGO_BANCO = :banco\n"
    "   AND (:restringe = 0 OR C.CODIGO_EMPRESA = :empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = :empresa))\n"
    " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE");

// The lookups of the four search buttons; the typed word goes to :WordSearch.
const QString kSqlPesquisaContas = QStringLiteral(
    "SELECT /*PRG #4050*/ E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\"\n"
    "  FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
    " WHERE G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND UPPER(E.DESCRICAO) LIKE :WordSearch\n"
    "   AND (:unificado = 0 OR EXISTS\n"
    "        (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO\n"
    "            AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
    "                 (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    "            AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0))\n"
    " ORDER BY E.CODIGO_EMPENHO");
const QString kSqlPesquisaEspecies = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIN.ESPECIE_COBRANCA\n"
    " WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY CODIGO_ESPECIE");
const QString kSqlPesquisaBancos = QStringLiteral(
    "SELECT /*PRG #4050*/ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO\n"
    " WHERE UPPER(NOME) LIKE :WordSearch ORDER BY NOME");
// The accounts of the bank by name, with the same company restriction as the typed number.
const QString kSqlPesquisaContasCorrentes = QStringLiteral(
    "SELECT /*PRG #4050*/ C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", A.CODIGO_BANCO \"Banco\",\n"
    "       A.SEQUENCIAL_AGENCIA \"Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\"\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    " WHERE A.CODIGO_BANCO = :banco AND UPPER(C.NOME) LIKE :WordSearch\n"
    "   AND (:restringe = 0 OR C.CODIGO_EMPRESA = :empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = :empresa))\n"
    " ORDER BY C.NOME");

ui::TLabel* rotulo(QWidget* pai, const char* nome)
{
    return new ui::TLabel(pai, QLatin1String(nome));
}

// A code edit: whole numbers shown with thousands separators.
TNumEdit* codigo(QWidget* pai, const char* nome)
{
    auto* edit = new TNumEdit(pai, QLatin1String(nome));
    edit->setDecimals(0);
    edit->setShowSeparator(true);
    edit->clear();
    return edit;
}

// The code of a title column into its edit; an empty column leaves the edit empty.
void poeCodigo(TNumEdit* edit, const db::Field& coluna)
{
    if (coluna.IsNull())
        edit->clear();
    else
        edit->setValue(coluna.AsFloat());
}

} // namespace

QString ProximoNumero(const QString& numero)
{
    QString texto = numero;
    texto.replace(u'/', u'-');
    const int primeiro = texto.indexOf(u'-');
    QString prefixo;
    QString sufixo;
    QString parcela = texto;
    if (primeiro >= 0) {
        prefixo = texto.left(primeiro);
        const QString resto = texto.mid(primeiro + 1);
        const int segundo = resto.indexOf(u'-');
        parcela = segundo < 0 ? resto : resto.left(segundo);
        if (segundo >= 0)
            sufixo = resto.mid(segundo + 1);
    }
    if (parcela.isEmpty())
        parcela = QStringLiteral("1");
    const QString digitos = parcela.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const qint64 proxima = (digitos.isEmpty() ? 0 : digitos.toLongLong()) + 1;
    QString candidato = prefixo.trimmed().isEmpty() ? QString::number(proxima) : prefixo + u'-' + QString::number(proxima);
    if (!sufixo.isEmpty())
        candidato += u'/' + sufixo;
    return candidato;
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(
    db::Dataset& titulo, int plano_contas_unificado, int nUtilizaEmpresaLocal, QWidget* owner)
    : TF_Consult_Form5(owner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar")), titulo_(titulo),
      plano_contas_unificado_(plano_contas_unificado), nUtilizaEmpresaLocal_(nUtilizaEmpresaLocal)
{
    setCaption(QStringLiteral("Título a Receber Detalhe - Boleto Complementar"));
    B_Localiza->hide();
    b_grafico->hide();
    b_detalhe->setCaption(QStringLiteral("&Detalhe"));
    b_imprime->setCaption(QStringLiteral("&Imprime"));
    B_Gravar = AddToolButton(*ToolBar1, QStringLiteral("B_Gravar"), QStringLiteral("&Gravar"));
    ui::setHint(B_Gravar, QStringLiteral("Gravar boleto complementar"));

    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* p = linhas.painel();
    txtCliente = rotulo(p, "txtCliente");
    linhas.linha(QStringLiteral("Cliente"), {txtCliente});
    edtTitulo = new ui::TEdit(p, QStringLiteral("edtTitulo"));
    linhas.linha(QStringLiteral("Título"), {edtTitulo});
    edtContaContabil = codigo(p, "edtContaContabil");
    btnContaContabil = BotaoPesquisa(p, QStringLiteral("btnContaContabil"));
    txtDescricaoContaContabil = rotulo(p, "txtDescricaoContaContabil");
    linhas.linha(QStringLiteral("Conta Contábil"), {edtContaContabil, btnContaContabil, txtDescricaoContaContabil});
    edtEspecieCobranca = codigo(p, "edtEspecieCobranca");
    btnEspecieCobranca = BotaoPesquisa(p, QStringLiteral("btnEspecieCobranca"));
    txtDescricaoEspecieCobranca = rotulo(p, "txtDescricaoEspecieCobranca");
    linhas.linha(QStringLiteral("Espécie Cobrança"), {edtEspecieCobranca, btnEspecieCobranca, txtDescricaoEspecieCobranca});
    edtBanco = codigo(p, "edtBanco");
    btnBanco = BotaoPesquisa(p, QStringLiteral("btnBanco"));
    txtDescricaoBanco = rotulo(p, "txtDescricaoBanco");
    linhas.linha(QStringLiteral("Banco"), {edtBanco, btnBanco, txtDescricaoBanco});
    edtContaCorrente = new ui::TEdit(p, QStringLiteral("edtContaCorrente"));
    btnContaCorrente = BotaoPesquisa(p, QStringLiteral("btnContaCorrente"));
    txtDescricaoContaCorrente = rotulo(p, "txtDescricaoContaCorrente");
    linhas.linha(QStringLiteral("Conta Corrente"), {edtContaCorrente, btnContaCorrente, txtDescricaoContaCorrente});
    edtDataVencimento = new ui::TcxDateEdit(p, QStringLiteral("edtDataVencimento"));
    linhas.linha(QStringLiteral("Vencimento"), {edtDataVencimento});
    // "Aberto" (VA) or "Atualizado" (VT, the default).
    cxRadioGroupValor = new ui::TRadioGroup(p, QStringLiteral("cxRadioGroupValor"));
    cxRadioGroupValor->setItems({QStringLiteral("Aberto"), QStringLiteral("Atualizado")});
    cxRadioGroupValor->setItemIndex(1);
    txtValor = rotulo(p, "txtValor");
    linhas.linha(QStringLiteral("Valor"), {cxRadioGroupValor, txtValor});

    Q_TituloReceberGerado = CriaConsultaTela(this, QStringLiteral("Q_TituloReceberGerado"), kSqlGerado);
    Q_TituloReceberGerado->AfterOpen = [](db::Dataset& d) {
        for (const char* valor : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
            d.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
        d.FieldByName(QStringLiteral("MORA_DIARIA")).SetDisplayFormat(QStringLiteral(",0.0000"));
    };
    DS_TituloReceberGerado = new db::DataSource(this);
    DS_TituloReceberGerado->SetDataSet(Q_TituloReceberGerado);

    OnShow = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow);
    cxRadioGroupValor->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick);
    edtContaContabil->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit);
    edtEspecieCobranca->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit);
    edtBanco->OnEnter = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter);
    edtContaCorrente->OnEnter = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter);
    edtBanco->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit);
    edtContaCorrente->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit);
    B_Gravar->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick);
    const std::pair<ui::TEdit*, ui::TSpeedButton*> pesquisas[] = {
        {edtContaContabil, btnContaContabil}, {edtEspecieCobranca, btnEspecieCobranca}, {edtBanco, btnBanco},
        {edtContaCorrente, btnContaCorrente}};
    for (const auto& [edit, botao] : pesquisas) {
        edit->OnKeyDown = [botao = botao](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && botao->isEnabled()) {
                key = 0;
                botao->Click();
            }
        };
    }
    btnContaContabil->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaContabilClick);
    btnEspecieCobranca->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnEspecieCobrancaClick);
    btnBanco->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnBancoClick);
    btnContaCorrente->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaCorrenteClick);
    b_detalhe->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick);
    b_imprime->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick);
}

QVariant TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::campo(const char* nome) const
{
    return titulo_.FieldByName(QLatin1String(nome)).Value();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::recusa(QWidget* controle, const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    if (controle)
        controle->setFocus();
    throw ui::Abort();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    txtCliente->setCaption(titulo_.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString() + QStringLiteral(" - ")
                           + titulo_.FieldByName(QStringLiteral("RAZAO_SOCIAL_CLIENTE")).AsString());
    poeCodigo(edtContaContabil, titulo_.FieldByName(QStringLiteral("CODIGO_EMPENHO")));
    txtDescricaoContaContabil->setCaption(titulo_.FieldByName(QStringLiteral("DESCRICAO_EMPENHO")).AsString());
    poeCodigo(edtEspecieCobranca, titulo_.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")));
    txtDescricaoEspecieCobranca->setCaption(titulo_.FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COBRANCA")).AsString());
    const bool semCorrespondente = titulo_.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).IsNull();
    poeCodigo(edtBanco, titulo_.FieldByName(QLatin1String(semCorrespondente ? "CODIGO_BANCO" : "BANCO_CORRESPONDENTE")));
    edtContaCorrente->setText(titulo_.FieldByName(QLatin1String(semCorrespondente ? "NUMERO_CONTA" : "NUMERO_CONTA_CORRES")).AsString());
    v_sequencial_conta_corrente =
        titulo_.FieldByName(QLatin1String(semCorrespondente ? "SEQUENCIAL_CONTA_CORRENTE" : "SEQ_CONTA_CORRESPONDENTE")).AsFloat();
    txtDescricaoBanco->setCaption(titulo_.FieldByName(QStringLiteral("NOME_BANCO")).AsString());
    txtDescricaoContaCorrente->setCaption(titulo_.FieldByName(QStringLiteral("NOME_CONTA_CORRENTE")).AsString());
    cxRadioGroupValorClick(cxRadioGroupValor);
    const QDate hoje = DataHoraServidor().date();
    const QDate vencimento = titulo_.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime().date();
    edtDataVencimento->setDate(hoje > vencimento ? hoje : vencimento);
    ProximoNumeroTitulo(campo("CHAVE"));
    edtTitulo->setText(v_numero_titulo);
    b_detalhe->setEnabled(false);
    b_imprime->setEnabled(false);
    B_Gravar->setEnabled(true);
    B_Gravar->setCaption(QStringLiteral("&Gravar"));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick(QObject*)
{
    const char* coluna = cxRadioGroupValor->ItemIndex() == 1 ? "VALOR_ATUALIZADO" : "VALOR_ABERTO";
    txtValor->setCaption(text::FormatFloat(QStringLiteral("###,###,##0.00"), titulo_.FieldByName(QLatin1String(coluna)).AsFloat()));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ProximoNumeroTitulo(const QVariant& titulo)
{
    QString numero = db::Query::scalar(BaseDados(),
                                       QStringLiteral("SELECT /*PRG #6085*/ NUMERO_TITULO FROM ZORVA_FIN.TITULO_RECEBER "
                                                      "WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial"),
                                       {{QStringLiteral("sequencial"), titulo}})
                         .toString();
    // Skips every number a title of the same company, client and title species already has.
    for (;;) {
        numero = ProximoNumero(numero);
        const QVariant existe = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.TITULO_RECEBER\n"
                           " WHERE NUMERO_TITULO LIKE :numero AND CODIGO_EMPRESA = :empresa AND CODIGO_CLIENTE = :cliente\n"
                           "   AND SEQUENCIAL_ESPECIE_TITULO = :especie"),
            {{QStringLiteral("numero"), numero}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA")},
             {QStringLiteral("cliente"), campo("CODIGO_CLIENTE")}, {QStringLiteral("especie"), campo("SEQUENCIAL_ESPECIE_TITULO")}});
        if (existe.isNull())
            break;
    }
    v_numero_titulo = numero;
}

QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TipoParametrizacao(const QVariant& titulo)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT C.TIPO_REMESSA FROM ZORVA_FIN.TITULO_RECEBER T\n"
                                            "  JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE\n"
                                            " WHERE T.SEQUENCIAL_TITULO_RECEBER = :t"),
                             {{QStringLiteral("t"), titulo}})
        .toString();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit(QObject*)
{
    if (edtContaContabil->text().trimmed().isEmpty())
        return;
    const bool unificado = plano_contas_unificado_ == 1;
    // With the unified chart the code must be an account of the title's company (or of the
    // company it is a branch of) that has no children.
    const auto conta = AbreConsultaParametros(
        QStringLiteral("SELECT E.DESCRICAO, NVL(E.ATIVO, 0) ATIVO, NVL(E.TIPO_EMPENHO_FINANCEIRO, 0) FINANCEIRO\n"
                       "  FROM ZORVA_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = :codigo\n"
                       "   AND (:unificado = 0 OR EXISTS\n"
                       "        (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO\n"
                       "            AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
                       "                 (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
                       "            AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0))"),
        {{QStringLiteral("codigo"), edtContaContabil->text().trimmed()}, {QStringLiteral("unificado"), unificado ? 1 : 0},
         {QStringLiteral("empresa"), campo("CODIGO_EMPRESA")}});
    if (conta->IsEmpty() || conta->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        recusa(edtContaContabil, unificado ? QStringLiteral("Conta Contábil Desativada!!") : QStringLiteral("Empenho Desativado!!"));
    if (conta->FieldByName(QStringLiteral("FINANCEIRO")).AsInteger() == 0)
        recusa(edtContaContabil, unificado ? QStringLiteral("Conta Contábil não ativada para Financeiro!!")
                                           : QStringLiteral("Empenho não ativado para Financeiro!!"));
    txtDescricaoContaContabil->setCaption(conta->FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit(QObject*)
{
    const QString codigo = edtEspecieCobranca->text().trimmed();
    edtContaCorrente->clear();
    txtDescricaoContaCorrente->setCaption(QString());
    v_sequencial_conta_corrente = 0;
    if (codigo.isEmpty()) {
        txtDescricaoEspecieCobranca->setCaption(QStringLiteral("< Todos >"));
        return;
    }
    const auto especie = AbreConsultaParametros(
        QStringLiteral("SELECT DESCRICAO, TIPO, CODIGO_BANCO FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE CODIGO_ESPECIE = :codigo"),
        {{QStringLiteral("codigo"), codigo}});
    txtDescricaoEspecieCobranca->setCaption(especie->IsEmpty() ? QString() : especie->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    const bool fixaBanco = !especie->IsEmpty() && especie->FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("CO")
        && titulo_.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).IsNull();
    if (fixaBanco) {
        poeCodigo(edtBanco, especie->FieldByName(QStringLiteral("CODIGO_BANCO")));
        edtBancoExit(edtBanco);
        edtBancoEnter(edtBanco);
    }
    edtBanco->setEnabled(!fixaBanco);
    btnBanco->setEnabled(!fixaBanco);
    edtBanco->setColor(fixaBanco ? ui::clBtnFace : ui::clWhite);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter(QObject*)
{
    OldCodBanco = edtBanco->text().trimmed().toDouble();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit(QObject*)
{
    const double banco = edtBanco->text().trimmed().toDouble();
    if (banco == 0) {
        txtDescricaoBanco->setCaption(QString());
        NewCodBanco = 0;
        return;
    }
    const QVariant nome = db::Query::scalar(BaseDados(), QStringLiteral("SELECT NOME FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b"),
                                            {{QStringLiteral("b"), banco}});
    if (nome.isNull())
        recusa(edtBanco, QStringLiteral("Banco inválido! Verifique!"));
    txtDescricaoBanco->setCaption(nome.toString());
    NewCodBanco = banco;
    if (ValorConfiguracao(QStringLiteral("CONTA_CORRENTE_TITULO_RECEBER")).toInt() != 1 || NewCodBanco == OldCodBanco)
        return;
    const auto conta = AbreConsultaParametros(
        QStringLiteral("SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME FROM ZORVA_FIN.BANCO B\n"
                       "  JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
                       " WHERE B.CODIGO_BANCO = :banco\n"
                       "   AND (:restringe = 0 OR C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
                       "        (SELECT F.CODIGO_EMPRESA_FILIAL FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = :empresa))"),
        {{QStringLiteral("banco"), banco}, {QStringLiteral("restringe"), nUtilizaEmpresaLocal_},
         {QStringLiteral("empresa"), campo("CODIGO_EMPRESA")}});
    v_sequencial_conta_corrente = conta->IsEmpty() ? 0 : conta->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsFloat();
    edtContaCorrente->setText(conta->IsEmpty() ? QString() : conta->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString());
    txtDescricaoContaCorrente->setCaption(conta->IsEmpty() ? QString() : conta->FieldByName(QStringLiteral("NOME")).AsString());
}

// The account with the typed number at the chosen bank; none clears the account.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit(QObject*)
{
    const QString numero = edtContaCorrente->text().trimmed();
    if (numero.isEmpty() || numero == QLatin1String("0")) {
        v_sequencial_conta_corrente = 0;
        txtDescricaoContaCorrente->setCaption(QString());
        return;
    }
    const auto contas = AbreConsultaParametros(kSqlContaDoBanco, {{QStringLiteral("numero"), numero},
                                                                  {QStringLiteral("banco"), edtBanco->text().trimmed().toDouble()},
                                                                  {QStringLiteral("restringe"), nUtilizaEmpresaLocal_},
                                                                  {QStringLiteral("empresa"), campo("CODIGO_EMPRESA_LOCAL")}});
    if (contas->RecordCount() >= 2) {
        ui::MessageDlg(QStringLiteral("Existem várias contas correntes com o número informado..\n"
                                      " Informe a conta corrente desejada na pesquisa a seguir!"),
                       ui::mtWarning, ui::mbOK);
        if (!escolheContaCorrente()) {
            v_sequencial_conta_corrente = 0;
            edtContaCorrente->clear();
            txtDescricaoContaCorrente->setCaption(QString());
        }
        return;
    }
    if (contas->IsEmpty()) {
        v_sequencial_conta_corrente = 0;
        edtContaCorrente->clear();
        txtDescricaoContaCorrente->setCaption(QString());
        return;
    }
    v_sequencial_conta_corrente = contas->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsFloat();
    txtDescricaoContaCorrente->setCaption(contas->FieldByName(QStringLiteral("NOME")).AsString());
}

QVariant TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::pesquisa(const QString& sql, int resultado,
                                                                     const std::vector<std::pair<QString, QVariant>>& parametros)
{
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(sql);
    for (const auto& [nome, valor] : parametros)
        F_PesquisaGlobal->Query->ParamByName(nome).SetValue(valor);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::escolheCodigo(TNumEdit* edit, const QString& sql, int resultado,
                                                                       void (TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::*saida)(QObject*),
                                                                       const std::vector<std::pair<QString, QVariant>>& parametros)
{
    const QVariant escolhido = pesquisa(sql, resultado, parametros);
    edit->setFocus();
    if (escolhido.isNull())
        return;
    edit->setValue(escolhido.toDouble());
    (this->*saida)(edit);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaContabilClick(QObject*)
{
    escolheCodigo(edtContaContabil, kSqlPesquisaContas, 2, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit,
                  {{QStringLiteral("unificado"), plano_contas_unificado_ == 1 ? 1 : 0}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA")}});
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnEspecieCobrancaClick(QObject*)
{
    escolheCodigo(edtEspecieCobranca, kSqlPesquisaEspecies, 1, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnBancoClick(QObject*)
{
    edtBancoEnter(edtBanco);
    escolheCodigo(edtBanco, kSqlPesquisaBancos, 2, &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaCorrenteClick(QObject*)
{
    escolheContaCorrente();
    edtContaCorrente->setFocus();
}

bool TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::escolheContaCorrente()
{
    const QVariant escolhido = pesquisa(kSqlPesquisaContasCorrentes, 5,
                                        {{QStringLiteral("banco"), edtBanco->text().trimmed().toDouble()},
                                         {QStringLiteral("restringe"), nUtilizaEmpresaLocal_},
                                         {QStringLiteral("empresa"), campo("CODIGO_EMPRESA_LOCAL")}});
    if (escolhido.isNull())
        return false;
    v_sequencial_conta_corrente = escolhido.toDouble();
    edtContaCorrente->setText(F_PesquisaGlobal->GetResults(1).toString());
    txtDescricaoContaCorrente->setCaption(F_PesquisaGlobal->GetResults(2).toString());
    return true;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::AbreGerado()
{
    Q_TituloReceberGerado->Close();
    Q_TituloReceberGerado->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(campo("CHAVE"));
    Q_TituloReceberGerado->Open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick(QObject*)
{
    if (B_Gravar->Caption() == QLatin1String("&Desfazer"))
        Desfaz();
    else
        Gera();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Gera()
{
    const double banco = edtBanco->text().trimmed().toDouble();
    if (db::Query::scalar(BaseDados(), QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b"),
                          {{QStringLiteral("b"), banco}})
            .toInt()
        == 0)
        recusa(edtBanco, QStringLiteral("Banco inválido! Verifique!"));
    const auto contas = AbreConsultaParametros(kSqlContaDoBanco, {{QStringLiteral("numero"), edtContaCorrente->text().trimmed()},
                                                                  {QStringLiteral("banco"), banco},
                                                                  {QStringLiteral("restringe"), nUtilizaEmpresaLocal_},
                                                                  {QStringLiteral("empresa"), campo("CODIGO_EMPRESA_LOCAL")}});
    if (contas->IsEmpty())
        recusa(edtContaCorrente, QStringLiteral("Número da conta inválido ou não pertence ao Banco! Verifique!"));
    {
        // Inside the title editor's unit of work when one is open.
        db::TransactionGuard guarda(BaseDados());
        db::Query::run(BaseDados(),
                       QStringLiteral("BEGIN zorva_fin.pkg_titulo_receber.gera_titulo_complementar(:p_sequencial_titulo_receber,\n"
                                      "  :p_numero_titulo, :p_conta_contabil, :p_especie_cobranca, :p_banco, :p_conta_corrente,\n"
                                      "  :p_data_vencimento, :p_origem_processo, :p_tipo_valor); END;"),
                       {{QStringLiteral("p_sequencial_titulo_receber"), campo("CHAVE")},
                        {QStringLiteral("p_numero_titulo"), edtTitulo->text()},
                        {QStringLiteral("p_conta_contabil"), edtContaContabil->text().trimmed()},
                        {QStringLiteral("p_especie_cobranca"), edtEspecieCobranca->text().trimmed()},
                        {QStringLiteral("p_banco"), edtBanco->text().trimmed()},
                        {QStringLiteral("p_conta_corrente"), v_sequencial_conta_corrente},
                        {QStringLiteral("p_data_vencimento"), QDateTime(edtDataVencimento->Date(), QTime(0, 0))},
                        {QStringLiteral("p_origem_processo"), v_origem_processo},
                        {QStringLiteral("p_tipo_valor"), cxRadioGroupValor->ItemIndex() == 1 ? QStringLiteral("VT") : QStringLiteral("VA")}});
        guarda.commit();
    }
    AbreGerado();
    if (Q_TituloReceberGerado->IsEmpty())
        return;
    Q_TituloReceberGerado->First();
    ui::MessageDlg(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave ")
                       + Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsString(),
                   ui::mtInformation, ui::mbOK);
    B_Gravar->setCaption(QStringLiteral("&Desfazer"));
    b_detalhe->setEnabled(true);
    b_imprime->setEnabled(true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Desfaz()
{
    if (ui::MessageDlg(QStringLiteral("Deseja realmente desfazer a Conversão do Título?"), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    const bool impresso = !Q_TituloReceberGerado->IsEmpty()
        && db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                             {{QStringLiteral("t"), Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value()}})
                   .toInt()
            > 0;
    if (impresso) {
        ui::MessageDlg(QStringLiteral("Operação não permitida o boleto já foi impresso!"), ui::mtError, ui::mbOK);
        return;
    }
    {
        db::TransactionGuard guarda(BaseDados());
        db::Query::run(BaseDados(),
                       QStringLiteral("BEGIN zorva_fin.pkg_titulo_receber.exclui_titulo_complementar(:p_sequencial_titulo_receber); END;"),
                       {{QStringLiteral("p_sequencial_titulo_receber"), campo("CHAVE")}});
        guarda.commit();
    }
    AbreGerado();
    if (!Q_TituloReceberGerado->IsEmpty())
        return;
    ui::MessageDlg(QStringLiteral("Conversão desfeita com sucesso!"), ui::mtInformation, ui::mbOK);
    B_Gravar->setCaption(QStringLiteral("&Gravar"));
    b_detalhe->setEnabled(false);
    b_imprime->setEnabled(false);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick(QObject*)
{
    AbreGerado();
    auto* visualiza = new TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(*DS_TituloReceberGerado, this);
    struct Libera {
        ui::TForm* f;
        ~Libera() { f->Free(); }
    } libera{visualiza};
    visualiza->ShowModal();
}

// Before its first boleto the new title goes to the boleto dialog, once homologated; afterwards
// its stored boleto is opened, or, for a service-registered account, registered and printed
// through the service.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick(QObject*)
{
    AbreGerado();
    if (Q_TituloReceberGerado->IsEmpty())
        return;
    const QVariant gerado = Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    const int boletos = db::Query::scalar(BaseDados(),
                                          QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER_BOLETO "
                                                         "WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                                          {{QStringLiteral("t"), gerado}})
                            .toInt();
    auto servico = ServicoTela<ServicoBoletoTitulo>::Cria(this);
    if (boletos == 0) {
        const db::Field& correspondente = Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE"));
        const qint64 conta = correspondente.IsNull()
            ? Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).Value().toLongLong()
            : correspondente.Value().toLongLong();
        if (!BoletoHomologado(Q_TituloReceberGerado->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString(), conta,
                              Q_TituloReceberGerado->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).AsInteger()))
            return;
        const bool trava = db::Query::scalar(BaseDados(),
                                             QStringLiteral("SELECT DESCONTO_ABATIMENTO_BOLETO FROM ZORVA_VEN.PARAMETROS "
                                                            "WHERE CODIGO_EMPRESA = :e"),
                                             {{QStringLiteral("e"), campo("CODIGO_EMPRESA")}})
                               .toInt()
            == 1;
        servico->AbreImpressaoBoleto(gerado.toDouble(), trava);
        return;
    }
    const QString tipo = TipoParametrizacao(gerado);
    if (tipo == QLatin1String("PM") || tipo == QLatin1String("PA"))
        servico->ImprimeBoletoRegistrado(gerado.toDouble());
    else
        servico->ImprimeBoletoGerado(gerado.toDouble(), true);
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(db::DataSource& gerado, QWidget* owner)
    : TF_Consult_Form5(owner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"))
{
    setCaption(QStringLiteral("Detalhes Título Receber"));
    B_Localiza->hide();
    b_detalhe->hide();
    b_imprime->hide();
    b_grafico->hide();
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* p = linhas.painel();
    const auto texto = [&](const char* coluna) { return TextoDados(p, QStringLiteral("dbt") + QLatin1String(coluna), &gerado, QLatin1String(coluna)); };
    struct Linha {
        const char* legenda;
        const char* coluna;
        const char* descricao;
    };
    const Linha linhasVisao[] = {
        {"Chave", "SEQUENCIAL_TITULO_RECEBER", nullptr},
        {"Empresa Local", "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_LOCAL"},
        {"Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA"},
        {"Espécie", "SEQUENCIAL_ESPECIE_TITULO", "DESCRICAO_ESPECIE_TITULO"},
        {"Número", "NUMERO_TITULO", nullptr},
        {"Cliente", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE"},
        {"Emitente", "CODIGO_CLIENTE_EMITENTE", "EMITENTE"},
        {"Agente", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE"},
        {"Conta Contábil", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO"},
        {"Espécie Cobrança", "ID_ESPECIE_COBRANCA", "DESCRICAO_ESPECIE_COBRANCA"},
        {"Banco", "CODIGO_BANCO", "NOME_BANCO"},
        {"Objeto Custo", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO"},
        {"Conta Corrente", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"},
        {"Emissão / Vencimento", "DATA_EMISSAO", "DATA_VENCIMENTO"},
        {"Moeda", "DESCRICAO_INDICE", nullptr},
        {"Valor", "VALOR", nullptr},
        {"Multa / Mora Diária", "MULTA", "MORA_DIARIA"},
        {"Desconto / Abatimento", "DESCONTO", "ABATIMENTO"},
        {"Valor Atualizado", "VALOR_ATUALIZADO", nullptr},
        {"Nosso Número", "NUMERO_TITULO_BANCO", nullptr},
        {"Observação", "DESC_OBSERVACAO", nullptr}};
    for (const Linha& l : linhasVisao) {
        if (l.descricao)
            linhas.linha(QString::fromUtf8(l.legenda), {texto(l.coluna), texto(l.descricao)});
        else
            linhas.linha(QString::fromUtf8(l.legenda), {texto(l.coluna)});
    }
}

} // namespace zorva
