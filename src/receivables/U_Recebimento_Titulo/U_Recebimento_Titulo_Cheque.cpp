#include "U_Recebimento_Titulo_Cheque.h"

#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCloseEvent>
#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque = nullptr;

namespace {

// The account of the dialog: active, of the local company or a branch when the installation
// says so, and one the settlement type may credit.
const QString kCondicaoConta = QStringLiteral(
    " AND C.Ativa = 'S'\n"
    " AND (NVL((SELECT MAX(utiliza_empresa_local) FROM ZORVA.CONFIG_ZORVA), 0) <> 1\n"
    "      OR C.codigo_empresa = :local\n"
    "      OR C.codigo_empresa IN (SELECT codigo_empresa FROM ZORVA_FIS.FILIAL WHERE codigo_empresa_filial = :local))\n"
    " AND zorva_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, C.sequencial_conta_corrente) = 1");

const QString kInsereLiquidacao = QStringLiteral(
    "INSERT INTO ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE (SEQUENCIAL_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE,\n"
    "  SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2,\n"
    "  DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, DATA_RECEBIMENTO, VALOR, USUARIO)\n"
    "VALUES (:ID, :ID, :SEQUENCIAL_TITULO_RECEBER, :CONTA_ACRESCIMO1, :CODIGO_TIPO_BAIXA, :VALOR_BRUTO, :VALOR_LIQUIDO,\n"
    "  :ACRESCIMO1, :ACRESCIMO2, :DESCONTO1, :DESCONTO2, TRUNC(:DATA), :CONTA_ACRESCIMO2, :CONTA_DESCONTO1,\n"
    "  :CONTA_DESCONTO2, TRUNC(:DATA), :VALOR_BRUTO, USER)");

const QString kInsereLink = QStringLiteral(
    "INSERT INTO ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE,\n"
    "  SEQUENCIAL_CHEQUE_PRE)\n"
    "VALUES (ZORVA_FIN.SQ_LINK_RECEBIMENTO_CHEQUE.NEXTVAL, :id, :cheque)");

} // namespace

TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(TF_Recebimento_Titulo& tela, QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Recebimento_Titulo_Cheque")), tela_(tela)
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    auto* corpo = new QWidget(this);
    // Wide enough for the cheque grid's columns.
    corpo->setMinimumWidth(700);
    auto* grade = new QGridLayout(corpo);
    const auto rotulo = [&](const char* texto, int linha, int coluna) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(texto)), linha, coluna);
    };
    const auto botao = [&](const char* nome, const char* texto) {
        auto* b = new ui::TSpeedButton(corpo, QLatin1String(nome));
        b->setText(QString::fromUtf8(texto));
        return b;
    };
    Edit3 = new ui::TEdit(corpo, QStringLiteral("Edit3"));
    b_conta = botao("b_conta", "...");
    Label_Conta = new ui::TLabel(corpo, QStringLiteral("Label_Conta"));
    Label_Banco = new ui::TLabel(corpo, QStringLiteral("Label_Banco"));
    Label_Agencia = new ui::TLabel(corpo, QStringLiteral("Label_Agencia"));
    rotulo("Conta", 0, 0);
    grade->addWidget(Edit3, 0, 1);
    grade->addWidget(b_conta, 0, 2);
    grade->addWidget(Label_Conta, 0, 3);
    rotulo("Banco", 1, 0);
    grade->addWidget(Label_Banco, 1, 1, 1, 3);
    rotulo("Agência", 2, 0);
    grade->addWidget(Label_Agencia, 2, 1, 1, 3);

    DBGrid1 = new ui::TDBGrid(corpo, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(tela_.DS_Recebimento_Titulo);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFitColumnsToContent(true);
    const std::pair<const char*, const char*> titulos[] = {{"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"},
                                                           {"VALOR_BRUTO", "Valor"},      {"ACRESCIMOS", "Acréscimos"},
                                                           {"DESCONTOS", "Descontos"},    {"VALOR_LIQUIDO", "Líquido"}};
    for (const auto& [campo, titulo] : titulos)
        DBGrid1->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    grade->addWidget(DBGrid1, 3, 0, 1, 4);
    b_modifica = botao("b_modifica", "Modifica");
    b_exclui = botao("b_exclui", "Exclui");
    lbTotalTitulo = new ui::TLabel(corpo, QStringLiteral("lbTotalTitulo"));
    grade->addWidget(b_modifica, 4, 0);
    grade->addWidget(b_exclui, 4, 1);
    grade->addWidget(lbTotalTitulo, 4, 3);

    rotulo("Cheques", 5, 0);
    DBGrid2 = new ui::TDBGrid(corpo, QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(tela_.DS_Cheque_Pre);
    DBGrid2->setReadOnly(true);
    DBGrid2->setFitColumnsToContent(true);
    const std::pair<const char*, const char*> cheques[] = {{"CODIGO_BANCO", "Banco"},    {"CODIGO_AGENCIA", "Agência"},
                                                           {"NUMERO_CONTA", "Conta"},    {"NUMERO_CHEQUE", "Cheque"},
                                                           {"CLIENTE", "Sacado"},        {"VALOR", "Valor"}};
    for (const auto& [campo, titulo] : cheques)
        DBGrid2->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    grade->addWidget(DBGrid2, 6, 0, 1, 4);
    SpeedButton1 = botao("SpeedButton1", "Adiciona");
    SpeedButton2 = botao("SpeedButton2", "Modifica");
    SpeedButton3 = botao("SpeedButton3", "Exclui");
    lbTotalCheque = new ui::TLabel(corpo, QStringLiteral("lbTotalCheque"), QStringLiteral("0.00"));
    grade->addWidget(SpeedButton1, 7, 0);
    grade->addWidget(SpeedButton2, 7, 1);
    grade->addWidget(SpeedButton3, 7, 2);
    grade->addWidget(lbTotalCheque, 7, 3);
    FormColumn(*this).addWidget(corpo);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    OnShow = ui::handler(this, &TF_Recebimento_Titulo_Cheque::FormShow);
    KeyPreview = true;
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(sender, key, shift); };
    B_OK->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::B_CancelaClick);
    Edit3->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque::Edit3Exit);
    b_conta->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::b_contaClick);
    LigaF3(Edit3, b_conta);
    SpeedButton1->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::SpeedButton1Click);
    SpeedButton2->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::SpeedButton2Click);
    SpeedButton3->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::SpeedButton3Click);
    b_modifica->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::b_modificaClick);
    b_exclui->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::b_excluiClick);
    DBGrid1->OnDblClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::b_modificaClick);
    DBGrid2->OnDblClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque::SpeedButton2Click);
    PopupMenu1 = MenuDosBotoes(this, QStringLiteral("PopupMenu1"), DBGrid1,
                               {{"Modifica1", "Modifica", QKeySequence(Qt::Key_Return), b_modifica, &Modifica1},
                                {"Exclui1", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui, &Exclui1}});
    PopupMenu2 = MenuDosBotoes(this, QStringLiteral("PopupMenu2"), DBGrid2,
                               {{"Adiciona1", "Adiciona", QKeySequence(Qt::Key_Insert), SpeedButton1, &Adiciona1},
                                {"Modifica2", "Modifica", QKeySequence(Qt::Key_Return), SpeedButton2, &Modifica2},
                                {"Exclui2", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), SpeedButton3, &Exclui2}});

    valores_ = new TF_Recebimento_Titulo_Banco_Detalhe(tela_, this);
    F_Recebimento_Titulo_Banco_Detalhe = valores_;
    cheque_ = new TF_Recebimento_Titulo_Cheque_Detalhe(tela_, *this, this);
    F_Recebimento_Titulo_Cheque_Detalhe = cheque_;
}

TF_Recebimento_Titulo_Cheque::~TF_Recebimento_Titulo_Cheque()
{
    // Whatever the dialog wrote and did not confirm goes with it.
    if (unidade_)
        desfazUnidade();
    if (cheque_)
        std::exchange(cheque_, nullptr)->Free();
    if (valores_)
        std::exchange(valores_, nullptr)->Free();
    if (F_Recebimento_Titulo_Cheque == this)
        F_Recebimento_Titulo_Cheque = nullptr;
}

void TF_Recebimento_Titulo_Cheque::iniciaUnidade()
{
    if (!unidade_)
        unidade_ = std::make_unique<db::TransactionGuard>(tela_.Conexao());
}

void TF_Recebimento_Titulo_Cheque::desfazUnidade()
{
    unidade_.reset();
    tela_.Q_Recebimento_Titulo->CancelUpdates();
    tela_.Q_Cheque_Pre->CancelUpdates();
    tela_.Q_Recebimento_Titulo->Refresh();
    tela_.Q_Cheque_Pre->Refresh();
}

void TF_Recebimento_Titulo_Cheque::closeEvent(QCloseEvent* event)
{
    ui::guarded([this] {
        if (unidade_)
            desfazUnidade();
    });
    TFilter::closeEvent(event);
}

void TF_Recebimento_Titulo_Cheque::FormShow(QObject*)
{
    const bool novo = operacao_cheque == QLatin1String("N");
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton3, b_exclui})
        w->setEnabled(novo);
    iniciaUnidade();
    Q_TotalAfterOpen();
    Valor_Total_Cheque();
    db::Query tipo(tela_.Conexao(), QStringLiteral("SELECT C.numero_conta, NVL(T.permite_alterar_conta, 0)\n"
                                                   "  FROM ZORVA_FIN.TIPO_BAIXA T\n"
                                                   "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.sequencial_conta_corrente = T.sequencial_conta_corrente\n"
                                                   " WHERE T.codigo_tipo_baixa = :tipo"));
    tipo.bind(QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong());
    tipo.exec();
    const bool existe = tipo.next();
    const bool alteraConta = !existe || tipo.value(1).toInt() != 0;
    Edit3->setText(existe ? tipo.value(0).toString() : QString());
    // A default account that fails the check leaves the account open to the user.
    bool valida = true;
    try {
        Edit3Exit(nullptr);
    } catch (const ui::Abort&) {
        valida = false;
    }
    Edit3->setReadOnly(valida && !alteraConta);
    b_conta->setEnabled(!valida || alteraConta);
    RegraAdiciona();
}

void TF_Recebimento_Titulo_Cheque::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F4)
        Key = 0;
}

void TF_Recebimento_Titulo_Cheque::Edit3Exit(QObject* Sender)
{
    db::Query conta(tela_.Conexao(),
                    QStringLiteral("SELECT C.nome, C.codigo_agencia, A.nome, B.codigo_banco, B.nome\n"
                                   "  FROM ZORVA_FIN.CONTA_CORRENTE C\n"
                                   "  LEFT JOIN ZORVA_FIN.AGENCIA A ON A.sequencial_agencia = C.sequencial_agencia\n"
                                   "  LEFT JOIN ZORVA_FIN.BANCO B ON B.codigo_banco = NVL(A.codigo_banco, C.codigo_banco)\n"
                                   " WHERE C.numero_conta = :numero")
                        + kCondicaoConta);
    conta.bind(QStringLiteral("numero"), Edit3->text().trimmed());
    conta.bind(QStringLiteral("local"), tela_.EmpresaLocal());
    conta.bind(QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong());
    conta.exec();
    if (!conta.next()) {
        if (Sender)
            ui::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), ui::mtError, ui::mbOK);
        Edit3->setFocus();
        throw ui::Abort();
    }
    Label_Conta->setCaption(conta.value(0).toString());
    Label_Banco->setCaption(conta.value(3).toString() + QStringLiteral(" - ") + conta.value(4).toString());
    Label_Agencia->setCaption(conta.value(1).toString() + QStringLiteral(" - ") + conta.value(2).toString());
}

void TF_Recebimento_Titulo_Cheque::b_contaClick(QObject*)
{
    const QVariant numero = PesquisaGlobal(
        QStringLiteral("SELECT C.numero_conta \"Conta\", C.nome \"Nome\", A.nome \"Agência\", B.nome \"Banco\"\n"
                       "  FROM ZORVA_FIN.CONTA_CORRENTE C\n"
                       "  LEFT JOIN ZORVA_FIN.AGENCIA A ON A.sequencial_agencia = C.sequencial_agencia\n"
                       "  LEFT JOIN ZORVA_FIN.BANCO B ON B.codigo_banco = NVL(A.codigo_banco, C.codigo_banco)\n"
                       " WHERE c.nome like :WordSearch")
            + kCondicaoConta + QStringLiteral("\n ORDER BY C.nome"),
        {{QStringLiteral("local"), tela_.EmpresaLocal()}, {QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong()}}, 1, true);
    if (numero.isNull())
        return;
    Edit3->setText(numero.toString());
    Edit3Exit(b_conta);
}

void TF_Recebimento_Titulo_Cheque::Q_TotalAfterOpen()
{
    lbTotalTitulo->setCaption(FormataCentavos(SomaCentavos(*tela_.Q_Recebimento_Titulo, "VALOR_LIQUIDO")));
}

void TF_Recebimento_Titulo_Cheque::Valor_Total_Cheque()
{
    lbTotalCheque->setCaption(FormataCentavos(SomaCentavos(*tela_.Q_Cheque_Pre, "VALOR")));
}

void TF_Recebimento_Titulo_Cheque::RegraAdiciona()
{
    const bool umChequeJa = tela_.Q_Recebimento_Titulo->RecordCount() > 1 && !tela_.Q_Cheque_Pre->IsEmpty();
    SpeedButton1->setEnabled(operacao_cheque == QLatin1String("N") && !umChequeJa);
}

void TF_Recebimento_Titulo_Cheque::SpeedButton1Click(QObject*)
{
    if (!SpeedButton1->isEnabled())
        return;
    iniciaUnidade();
    operacao = QStringLiteral("N");
    cheque_->mostra_valor = tela_.Q_Cheque_Pre->IsEmpty();
    cheque_->NovoRegistro(*tela_.Q_Cheque_Pre);
    RegraAdiciona();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton2Click(QObject*)
{
    if (tela_.Q_Cheque_Pre->IsEmpty())
        return;
    iniciaUnidade();
    operacao = QStringLiteral("A");
    cheque_->B_Novo->setEnabled(operacao_cheque == QLatin1String("N"));
    cheque_->AlteraRegistro(*tela_.Q_Cheque_Pre);
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton3Click(QObject*)
{
    if (!SpeedButton3->isEnabled() || tela_.Q_Cheque_Pre->IsEmpty())
        return;
    iniciaUnidade();
    cheque_->ExcluiRegistro(*tela_.Q_Cheque_Pre);
    RegraAdiciona();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::b_modificaClick(QObject*)
{
    if (tela_.Q_Recebimento_Titulo->IsEmpty())
        return;
    iniciaUnidade();
    valores_->AlteraRegistro(*tela_.Q_Recebimento_Titulo);
    Q_TotalAfterOpen();
}

void TF_Recebimento_Titulo_Cheque::b_excluiClick(QObject*)
{
    if (!b_exclui->isEnabled() || tela_.Q_Recebimento_Titulo->IsEmpty())
        return;
    iniciaUnidade();
    valores_->ExcluiRegistro(*tela_.Q_Recebimento_Titulo);
    Q_TotalAfterOpen();
    RegraAdiciona();
}

void TF_Recebimento_Titulo_Cheque::B_OKClick(QObject*)
{
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    db::Dataset& cheques = *tela_.Q_Cheque_Pre;
    if (SomaCentavos(w, "VALOR_LIQUIDO") != SomaCentavos(cheques, "VALOR")) {
        ui::MessageDlg(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                                      "Processamento Cancelado."),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    iniciaUnidade();
    db::Connection& c = tela_.Conexao();
    if (operacao_cheque == QLatin1String("N")) {
        // The settlement rows and their links go together, or none of them.
        db::TransactionGuard liquidacao(c);
        for (w.First(); !w.Eof(); w.Next()) {
            const QVariant titulo = w.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
            VerificaTituloAberto(c, titulo);
            const QVariant id = db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_recebimento_titulo_cheque.NEXTVAL FROM DUAL"));
            db::Query insere(c, kInsereLiquidacao);
            for (const QString& nome : insere.parameterNames())
                insere.bind(nome, nome == QLatin1String("ID") ? id : w.FieldByName(nome).Value());
            insere.exec();
            for (cheques.First(); !cheques.Eof(); cheques.Next())
                db::Query::run(c, kInsereLink,
                               {{QStringLiteral("id"), id},
                                {QStringLiteral("cheque"), cheques.FieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE")).Value()}});
        }
        liquidacao.commit();
    }
    std::exchange(unidade_, nullptr)->commit();
    tela_.Reativa_Sql();
    setModalResult(ui::mrOk);
    Close();
}

void TF_Recebimento_Titulo_Cheque::B_CancelaClick(QObject* Sender)
{
    Cancelar_Operacao();
    TFilter::B_CancelaClick(Sender);
}

void TF_Recebimento_Titulo_Cheque::Cancelar_Operacao()
{
    if (unidade_)
        desfazUnidade();
}

} // namespace zorva
