#include "U_ImprimeDocumento.h"

#include "shell/C_PesquisaGlobal5.h"
#include "shell/C_FiltroGlobal2.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetParams.h"
#include "platform/db/DbError.h"
#include "platform/office/DocumentEngine.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace zorva {

TF_ImprimeDocumento* F_ImprimeDocumento = nullptr;

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
const QString kProblemaModelo = QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!");
constexpr int kAlturaTela = 145;

// Os modelos que o usuário pode rodar: o grupo da pasta do modelo tem o usuário do banco.
const QString kModelosDoUsuario = QStringLiteral(
    "SELECT M.ID_MODELO_DOCUMENTO, M.DESCRICAO\n"
    "  FROM ZORVA.MODELO_DOCUMENTO M, ZORVA.GRUPO_DOCUMENTO_PASTA P, ZORVA.GRUPO_DOCUMENTO_USUARIO U\n"
    " WHERE P.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA\n"
    "   AND U.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO\n"
    "   AND U.USUARIO = :USUARIO_MODELO");

double ComoNumero(const QString& texto)
{
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    return ok ? valor : 0;
}

[[noreturn]] void Para(const QString& mensagem)
{
    ui::MessageBox(mensagem, kAdvertencia, ui::mbOK, ui::mtError);
    throw ui::Abort();
}

std::unique_ptr<db::Dataset> Consulta(const QString& sql)
{
    auto consulta = std::make_unique<db::Dataset>();
    consulta->SetDatabaseName(QStringLiteral("DATA_BASE"));
    consulta->SQL.SetText(sql);
    return consulta;
}

// Um texto como número, à maneira brasileira ou não ("1.234,5" e "1234.5").
bool TextoNumerico(const QString& texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return true;
    bool ok = false;
    limpo.toDouble(&ok);
    if (!ok)
        QString(limpo).remove(QChar(u'.')).replace(QChar(u','), QChar(u'.')).toDouble(&ok);
    return ok;
}

} // namespace

TF_ImprimeDocumento::TF_ImprimeDocumento(QWidget* owner)
    : TF_Print_Form5(owner, QStringLiteral("F_ImprimeDocumento"))
{
    montaTela();
    B_Visualiza->OnClick = ui::handler(this, &TF_ImprimeDocumento::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_ImprimeDocumento::B_VisualizaClick);
    OnClose = [this](QObject* sender, ui::TCloseAction&) { FormClose(sender); };
    FormCreate(this);
}

TF_ImprimeDocumento::~TF_ImprimeDocumento()
{
    FechaOffice();
}

void TF_ImprimeDocumento::montaTela()
{
    setCaption(QStringLiteral("Impressão de Documentos"));
    auto* topo = new ui::TPanel(this, QStringLiteral("pnlDocumento"));
    topo->setFixedHeight(30);
    auto* rotulo = new ui::TLabel(topo, QStringLiteral("lblModelo"), QStringLiteral("Modelo:"));
    rotulo->setGeometry(2, 7, 100, 17);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtDocumento = new ui::TEdit(topo, QStringLiteral("edtDocumento"));
    edtDocumento->setGeometry(104, 4, 80, 21);
    btnDocumento = new ui::TSpeedButton(topo, QStringLiteral("btnDocumento"), QStringLiteral("..."));
    btnDocumento->setGeometry(186, 4, 23, 22);
    lblDocumento = new ui::TLabel(topo, QStringLiteral("lblDocumento"), QStringLiteral("<Nenhum>"));
    lblDocumento->setGeometry(213, 7, 400, 17);
    gbParametros = new ui::TGroupBox(this, QStringLiteral("gbParametros"), QStringLiteral("Parâmetros"));
    gbParametros->setFixedHeight(25);
    FormColumn(*this).addWidget(topo);
    FormColumn(*this).addWidget(gbParametros);
    FormColumn(*this).addStretch(1);
    resize(520, kAlturaTela);

    qryParametros = new db::Dataset(this);
    qryParametros->setObjectName(QStringLiteral("qryParametros"));
    qryParametros->SetDatabaseName(QStringLiteral("DATA_BASE"));
    qryParametros->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #7730*/ M.TIPO TIPO_MODELO, P.*\n"
        "  FROM ZORVA.MODELO_DOCUMENTO M, ZORVA.MODELO_DOCUMENTO_PARAMETRO P\n"
        " WHERE P.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO\n"
        "   AND M.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO\n"
        "   AND NVL(P.PARAMETRO_INTERNO, 0) = 0\n"
        " ORDER BY P.ORDEM"));
    Q_Reports = new db::Dataset(this);
    Q_Reports->setObjectName(QStringLiteral("Q_Reports"));
    Q_Reports->SetDatabaseName(QStringLiteral("DATA_BASE"));
    Q_Reports->SQL.SetText(QStringLiteral(
        "SELECT * FROM ZORVA.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"));

    btnDocumento->OnClick = ui::handler(this, &TF_ImprimeDocumento::btnDocumentoClick);
    edtDocumento->OnExit = ui::handler(this, &TF_ImprimeDocumento::edtDocumentoExit);
    edtDocumento->OnEnter = ui::handler(this, &TF_ImprimeDocumento::edtDocumentoEnter);
    edtDocumento->OnChange = ui::handler(this, &TF_ImprimeDocumento::edtDocumentoChange);
    edtDocumento->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtDocumentoKeyDown(sender, key, shift);
    };
}

void TF_ImprimeDocumento::FormCreate(QObject* Sender)
{
    TF_Print_Form5::FormCreate(Sender);
    DiretorioTemp = PastaTemporaria(pastaTemporaria_);
}

void TF_ImprimeDocumento::FormClose(QObject*)
{
    LiberaComponentesModelo(ComoNumero(edtDocumento->text()));
    FechaOffice();
    CopiasVisualizadas.apaga();
}

// ---- escolha do modelo ----

void TF_ImprimeDocumento::edtDocumentoChange(QObject*)
{
    NovoDocumento = edtDocumento->text();
}

void TF_ImprimeDocumento::edtDocumentoEnter(QObject*)
{
    NovoDocumento.clear();
}

void TF_ImprimeDocumento::edtDocumentoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Tab || Key == Qt::Key_Return || Key == Qt::Key_Enter)
        edtDocumentoExit(Sender);
}

void TF_ImprimeDocumento::edtDocumentoExit(QObject*)
{
    if (NovoDocumento == AntigoDocumento)
        return;
    LiberaComponentesModelo(ComoNumero(AntigoDocumento));
    FechaOffice();
    AntigoDocumento = NovoDocumento;
    LimpaParametros();
    const QString codigo = edtDocumento->text().trimmed();
    if (codigo.isEmpty())
        return;
    bool numero = false;
    const double id = codigo.toDouble(&numero);
    auto modelo = Consulta(kModelosDoUsuario + QStringLiteral("\n   AND M.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"));
    modelo->ParamByName(QStringLiteral("USUARIO_MODELO")).SetAsString(UsuarioBanco().trimmed());
    modelo->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(numero ? id : -1);
    modelo->Open();
    if (modelo->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Atenção! Documento não localizado. Por favor verifique."), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    lblDocumento->setCaption(modelo->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    MontaParametros(id);
}

void TF_ImprimeDocumento::btnDocumentoClick(QObject*)
{
    edtDocumento->setFocus();
    F_PesquisaGlobal5->Query->SQL.SetText(kModelosDoUsuario);
    F_PesquisaGlobal5->Query->ParamByName(QStringLiteral("USUARIO_MODELO")).SetAsString(UsuarioBanco().trimmed());
    const QVariant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID_MODELO_DOCUMENTO \"Código\", DESCRICAO \"Descrição\" FROM (") + kModelosDoUsuario
            + QStringLiteral(")"),
        1, 1, 2, pgWordSearch, QString());
    if (codigo.isNull())
        return;
    edtDocumento->setText(codigo.toString());
    edtDocumentoExit(edtDocumento);
}

// ---- controles dos parâmetros ----

void TF_ImprimeDocumento::LimpaParametros()
{
    for (QWidget* controle : gbParametros->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete controle;
    gbParametros->setFixedHeight(25);
    resize(width(), kAlturaTela);
}

void TF_ImprimeDocumento::MontaParametros(double idModelo)
{
    qryParametros->Close();
    qryParametros->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    qryParametros->Open();
    const QScreen* tela = QGuiApplication::primaryScreen();
    const int alturaMaxima = tela ? tela->availableGeometry().height() - 70 : 10000;
    const auto cresce = [&](int pixels) {
        gbParametros->setFixedHeight(gbParametros->height() + pixels);
        if (height() + pixels <= alturaMaxima)
            resize(width(), height() + pixels);
    };
    int y = 0;
    for (; !qryParametros->Eof(); qryParametros->Next()) {
        const QString nome = qryParametros->FieldByName(QStringLiteral("NOME")).AsString().trimmed();
        const QString tipo = qryParametros->FieldByName(QStringLiteral("TIPO")).AsString().toUpper();
        const int tamanho = std::max<int>(20, int(qryParametros->FieldByName(QStringLiteral("TAMANHO")).AsInteger()));
        const int ordem = int(qryParametros->FieldByName(QStringLiteral("ORDEM")).AsInteger());
        const bool pesquisa = qryParametros->FieldByName(QStringLiteral("PESQUISA_DESCRICAO")).AsInteger() == 1;
        cresce(25);
        auto* rotulo = new ui::TLabel(gbParametros, QStringLiteral("lbl") + nome,
                                      qryParametros->FieldByName(QStringLiteral("LABEL")).AsString());
        rotulo->setGeometry(2, y + 28, 100, 17);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rotulo->show();
        const int x = 104 + tamanho;
        bool lista = false;
        if (tipo == QLatin1String("CARACTER") || tipo == QStringLiteral("NUMÉRICO")) {
            auto* edit = new ui::TEdit(gbParametros, nome);
            edit->setGeometry(104, y + 25, tamanho, 21);
            edit->setText(qryParametros->FieldByName(QStringLiteral("VALOR_DEFAULT")).AsString());
            edit->Tag = ordem;
            edit->show();
            if (pesquisa) {
                edit->OnExit = ui::handler(this, &TF_ImprimeDocumento::ParametroExit);
                edit->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { ParametroKeyDown(s, k, m); };
            }
        } else if (tipo == QLatin1String("DATA")) {
            auto* data = new ui::TcxDateEdit(gbParametros, nome);
            data->setGeometry(104, y + 25, tamanho, 21);
            data->Tag = ordem;
            data->setDate(ui::Now().date());
            data->show();
        } else if (tipo == QLatin1String("LISTA DE VALORES")) {
            auto* memo = new ui::TMemo(gbParametros, nome);
            memo->setGeometry(104, y + 25, tamanho, 50);
            memo->Tag = ordem;
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setToolTip(QStringLiteral("Pressione Ctrl+ENTER para adicionar itens"));
            memo->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { ListaValoresKeyDown(s, k, m); };
            memo->show();
            lista = true;
            cresce(28);
        }
        const bool texto = tipo == QLatin1String("CARACTER") || tipo == QStringLiteral("NUMÉRICO");
        if (pesquisa && (texto || lista)) {
            if (texto) {
                auto* descricao = new ui::TLabel(gbParametros, QStringLiteral("lblPsq") + nome);
                descricao->setGeometry(x + 27, y + 28, 300, 17);
                descricao->setFontColor(ui::clNavy);
                QFont negrito = descricao->font();
                negrito.setBold(true);
                descricao->setFont(negrito);
                descricao->Tag = ordem;
                descricao->show();
            }
            auto* botao = new ui::TSpeedButton(gbParametros, QStringLiteral("psq") + nome, QStringLiteral("..."));
            botao->setGeometry(x + 2, lista ? y + 50 : y + 25, 23, 22);
            botao->Tag = ordem;
            botao->OnClick = texto ? ui::handler(this, &TF_ImprimeDocumento::PesquisaParametroClick)
                                   : ui::handler(this, &TF_ImprimeDocumento::PesquisaListaValoresClick);
            botao->show();
        }
        y += lista ? 50 : 25;
    }
}

QWidget* TF_ImprimeDocumento::controleParametro(const QString& nome) const
{
    for (QWidget* controle : gbParametros->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (controle->objectName().compare(nome, Qt::CaseInsensitive) == 0
            && (qobject_cast<ui::TEdit*>(controle) || qobject_cast<ui::TMemo*>(controle)
                || qobject_cast<ui::TcxDateEdit*>(controle)))
            return controle;
    return nullptr;
}

QString TF_ImprimeDocumento::BuscaComandoPesquisa(double idModelo, const QString& nomeParametro)
{
    auto consulta = Consulta(QStringLiteral(
        "SELECT /*PRG #7730*/ Q.COMANDO_SQL\n"
        "  FROM ZORVA.MODELO_DOCUMENTO_QUERY Q, ZORVA.MODELO_DOCUMENTO_PARAMETRO P\n"
        " WHERE Q.ID_MODELO_DOCUMENTO_QUERY = P.ID_MODELO_DOCUMENTO_QUERY\n"
        "   AND P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO\n"
        "   AND UPPER(P.NOME) = UPPER(:NOME)"));
    consulta->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    consulta->ParamByName(QStringLiteral("NOME")).SetAsString(nomeParametro);
    consulta->Open();
    return consulta->IsEmpty() ? QString() : consulta->Fields(0).AsString();
}

void TF_ImprimeDocumento::ParametroKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_F3)
        return;
    if (auto* botao = gbParametros->findChild<ui::TSpeedButton*>(QStringLiteral("psq") + Sender->objectName()))
        botao->Click();
}

void TF_ImprimeDocumento::ListaValoresKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    ParametroKeyDown(Sender, Key, Shift);
}

void TF_ImprimeDocumento::ParametroExit(QObject* Sender)
{
    auto* edit = qobject_cast<ui::TEdit*>(Sender);
    if (!edit)
        return;
    auto* descricao = gbParametros->findChild<ui::TLabel*>(QStringLiteral("lblPsq") + edit->objectName());
    if (!descricao)
        return;
    if (edit->text().isEmpty()) {
        descricao->setCaption(QString());
        return;
    }
    const QString comando = BuscaComandoPesquisa(ComoNumero(edtDocumento->text()), edit->objectName());
    auto primeira = Consulta(comando);
    primeira->Open();
    QString texto;
    if (!primeira->IsEmpty() && primeira->FieldCount() >= 2) {
        const QString coluna = primeira->Fields(0).FieldName();
        auto restrita = Consulta(QStringLiteral("SELECT * FROM (") + comando + QStringLiteral(")\n WHERE TO_CHAR(")
                                 + IdentificadorSQL(coluna) + QStringLiteral(") = :VALOR_PESQUISA_PARAMETRO"));
        restrita->ParamByName(QStringLiteral("VALOR_PESQUISA_PARAMETRO")).SetAsString(edit->text());
        restrita->Open();
        if (!restrita->IsEmpty())
            texto = restrita->Fields(1).AsString();
    }
    descricao->setCaption(texto);
}

void TF_ImprimeDocumento::PesquisaParametroClick(QObject* Sender)
{
    const QString nome = Sender->objectName().mid(3);
    QWidget* controle = controleParametro(nome);
    const QString comando = BuscaComandoPesquisa(ComoNumero(edtDocumento->text()), nome);
    F_PesquisaGlobal5->Query->SQL.SetText(QString());
    const QVariant escolhido = F_PesquisaGlobal5->Open(comando, 1, 1, 2, pgWordSearch, QString());
    if (!escolhido.isNull()) {
        if (auto* edit = qobject_cast<ui::TEdit*>(controle)) {
            edit->setText(escolhido.toString());
            ParametroExit(edit);
        } else if (auto* memo = qobject_cast<ui::TMemo*>(controle)) {
            memo->appendPlainText(escolhido.toString());
        }
    }
    if (controle)
        controle->setFocus();
}

void TF_ImprimeDocumento::PesquisaListaValoresClick(QObject* Sender)
{
    const QString nome = Sender->objectName().mid(3);
    auto* memo = qobject_cast<ui::TMemo*>(controleParametro(nome));
    for (ui::TMemo* lista : gbParametros->findChildren<ui::TMemo*>(QString(), Qt::FindDirectChildrenOnly)) {
        LimpaClausulaIn(ChaveListaModelo(lista->Tag));
        for (const QString& linha : lista->Lines())
            GravaClausulaIn(ChaveListaModelo(lista->Tag), linha);
    }
    const QString comando = BuscaComandoPesquisa(ComoNumero(edtDocumento->text()), nome);
    // Os marcadores da consulta de pesquisa que dão nome a outro parâmetro recebem o valor atual
    // dele, ligado como valor (a pesquisa mantém os parâmetros ao montar a sua consulta).
    db::Dataset& pesquisa = *F_PesquisaGlobal5->Query;
    pesquisa.SQL.SetText(comando);
    for (int i = 0; i < pesquisa.GetParams().Count(); ++i) {
        db::Param& parametro = pesquisa.GetParams()[i];
        QWidget* outro = controleParametro(parametro.Name());
        if (auto* edit = qobject_cast<ui::TEdit*>(outro))
            parametro.SetAsString(edit->text());
        else if (auto* lista = qobject_cast<ui::TMemo*>(outro))
            parametro.SetAsString(lista->Lines().value(0));
        else if (auto* data = qobject_cast<ui::TcxDateEdit*>(outro))
            parametro.SetAsDate(data->Date());
    }
    const QVariant escolhido = F_PesquisaGlobal5->Open(comando, 1, 2, 3, pgWordSearch, QString());
    if (memo) {
        if (!escolhido.isNull())
            memo->appendPlainText(escolhido.toString());
        memo->setFocus();
    }
}

// ---- componentes da execução ----

db::Dataset* TF_ImprimeDocumento::ConsultaExecucao(const QString& nome) const
{
    return findChild<db::Dataset*>(QStringLiteral("RBqry_") + nome, Qt::FindDirectChildrenOnly);
}

void TF_ImprimeDocumento::tipaParametros(db::Dataset& consulta, double idModelo, db::Dataset& parametros)
{
    for (parametros.First(); !parametros.Eof(); parametros.Next()) {
        db::Param* parametro = consulta.GetParams().FindParam(parametros.FieldByName(QStringLiteral("NOME")).AsString().trimmed());
        if (!parametro)
            continue;
        const QString tipo = parametros.FieldByName(QStringLiteral("TIPO")).AsString();
        if (tipo == QLatin1String("Caracter"))
            parametro->SetDataType(db::FieldType::String);
        else if (tipo == QStringLiteral("Numérico"))
            parametro->SetDataType(db::FieldType::Float);
        else if (tipo == QLatin1String("Data"))
            parametro->SetDataType(db::FieldType::DateTime);
        if (parametros.FieldByName(QStringLiteral("PARAMETRO_INTERNO")).AsInteger() == 0) {
            const QString padrao = parametros.FieldByName(QStringLiteral("VALOR_DEFAULT")).AsString();
            if (parametro->DataType() == db::FieldType::DateTime)
                parametro->SetValue(padrao.isEmpty() ? QVariant() : QVariant(padrao));
            else
                parametro->SetValue(padrao);
        }
    }
    Q_UNUSED(idModelo);
}

void TF_ImprimeDocumento::CriaComponentesModelo(const QString& tipo, double idModelo)
{
    auto parametros = Consulta(QStringLiteral(
        "SELECT /*PRG #7730*/ NOME, TIPO, VALOR_DEFAULT, PARAMETRO_INTERNO\n"
        "  FROM ZORVA.MODELO_DOCUMENTO_PARAMETRO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"));
    parametros->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    parametros->Open();
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo)) {
        auto* consulta = new db::Dataset(this);
        consulta->setObjectName(QStringLiteral("RBqry_") + item.nome);
        consulta->SetDatabaseName(QStringLiteral("DATA_BASE"));
        consulta->SQL.SetText(item.comandoSql);
        tipaParametros(*consulta, idModelo, *parametros);
        auto* fonte = new db::DataSource(this);
        fonte->setObjectName(QStringLiteral("RBds_") + item.nome);
        fonte->SetDataSet(consulta);
        if (tipo == QLatin1String("R") && CurrentReport)
            report::bindDataset(*CurrentReport, item.nome, *consulta);
    }
}

void TF_ImprimeDocumento::AtribuiParametros(const QString& tipo, double idModelo)
{
    Q_UNUSED(tipo);
    const QString nomeModelo = NomeModelo(idModelo);
    auto tipos = Consulta(QStringLiteral(
        "SELECT /*PRG #7730*/ NOME, TIPO FROM ZORVA.MODELO_DOCUMENTO_PARAMETRO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"));
    tipos->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(idModelo);
    tipos->Open();
    // Um valor que não serve ao tipo do parâmetro para a execução antes de qualquer consulta.
    for (; !tipos->Eof(); tipos->Next()) {
        const QString nome = tipos->FieldByName(QStringLiteral("NOME")).AsString().trimmed();
        auto* edit = qobject_cast<ui::TEdit*>(controleParametro(nome));
        if (edit && tipos->FieldByName(QStringLiteral("TIPO")).AsString().toUpper() == QStringLiteral("NUMÉRICO")
            && !TextoNumerico(edit->text()))
            Para(QStringLiteral("O valor \"%1\" do parâmetro %2 do modelo %3 não é um número.").arg(edit->text(), nome, nomeModelo));
    }
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo)) {
        db::Dataset* consulta = ConsultaExecucao(item.nome);
        if (!consulta)
            continue;
        consulta->Close();
        for (int i = 0; i < consulta->GetParams().Count(); ++i) {
            db::Param& parametro = consulta->GetParams()[i];
            QWidget* controle = controleParametro(parametro.Name());
            if (!controle)
                continue;
            auto* data = qobject_cast<ui::TcxDateEdit*>(controle);
            if (parametro.DataType() == db::FieldType::DateTime && data)
                parametro.SetAsDate(data->Date());
            else if (auto* edit = qobject_cast<ui::TEdit*>(controle))
                parametro.SetAsString(edit->text());
            else if (auto* memo = qobject_cast<ui::TMemo*>(controle))
                parametro.SetAsString(memo->Lines().join(QChar(u'\n')));
            else if (data)
                parametro.SetAsString(text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data->Date().startOfDay()));
        }
    }
    for (ui::TMemo* lista : gbParametros->findChildren<ui::TMemo*>(QString(), Qt::FindDirectChildrenOnly)) {
        LimpaClausulaIn(ChaveListaModelo(lista->Tag));
        for (const QString& linha : lista->Lines())
            GravaClausulaIn(ChaveListaModelo(lista->Tag), linha);
    }
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo))
        if (db::Dataset* consulta = ConsultaExecucao(item.nome))
            abreConsulta(*consulta, idModelo);
}

void TF_ImprimeDocumento::abreConsulta(db::Dataset& consulta, double idModelo)
{
    try {
        consulta.Open();
    } catch (const db::DbError& erro) {
        Para(QStringLiteral("Problemas ao executar a consulta %1 do modelo %2:\n%3")
                 .arg(consulta.objectName().mid(6), NomeModelo(idModelo), QString::fromUtf8(erro.what())));
    }
}

void TF_ImprimeDocumento::LiberaComponentesModelo(double idModelo)
{
    CurrentReport.reset();
    if (idModelo == 0)
        return;
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo))
        for (const QString& prefixo : {QStringLiteral("RBds_"), QStringLiteral("RBqry_"), QStringLiteral("rbMasterDs_"),
                                       QStringLiteral("RBpp_")}) {
            const QString nome = prefixo + (prefixo == QLatin1String("rbMasterDs_") ? item.nomeMaster : item.nome);
            if (prefixo == QLatin1String("rbMasterDs_") && item.nomeMaster.isEmpty())
                continue;
            delete findChild<QObject*>(nome, Qt::FindDirectChildrenOnly);
        }
}

// ---- execução ----

void TF_ImprimeDocumento::B_VisualizaClick(QObject* Sender)
{
    executaModelo(Sender, Sender == B_Imprime);
}

void TF_ImprimeDocumento::executaModelo(QObject* Sender, bool imprime)
{
    if (edtDocumento->text().trimmed().isEmpty()) {
        ui::MessageBox(QStringLiteral("Informe um modelo antes !!!"), kAdvertencia, ui::mbOK, ui::mtWarning);
        return;
    }
    const double id = ComoNumero(edtDocumento->text());
    Q_Reports->Close();
    Q_Reports->ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(id);
    QString tipo;
    try {
        Q_Reports->Open();
        if (Q_Reports->IsEmpty())
            Para(kProblemaModelo);
        tipo = Q_Reports->FieldByName(QStringLiteral("TIPO")).AsString();
    } catch (const db::DbError&) {
        Para(kProblemaModelo);
    }
    struct Libera {
        TF_ImprimeDocumento* tela;
        double id;
        ~Libera()
        {
            try {
                tela->LiberaComponentesModelo(id);
            } catch (...) {
            }
        }
    } libera{this, id};
    if (tipo == QLatin1String("R"))
        imprime ? ImprimeRelatorio(id) : VisualizaRelatorio(id);
    else
        imprime ? ImprimeDocumentoOffice(Sender, id) : VisualizaDocumentoOffice(Sender, id);
}

void TF_ImprimeDocumento::executaSemTela(double ID, const db::Params& Params, bool imprime)
{
    edtDocumento->setText(QString::number(ID, 'g', 15));
    edtDocumentoExit(edtDocumento);
    for (int i = 0; i < Params.Count(); ++i) {
        const db::Param& item = Params[i];
        QWidget* controle = controleParametro(item.Name());
        if (auto* edit = qobject_cast<ui::TEdit*>(controle)) {
            edit->setText(item.AsString());
        } else if (auto* memo = qobject_cast<ui::TMemo*>(controle)) {
            memo->setText(item.AsString());
        } else if (auto* data = qobject_cast<ui::TcxDateEdit*>(controle)) {
            const QVariant valor = item.Value();
            if (valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime) {
                data->setDate(valor.toDate());
                continue;
            }
            bool ok = false;
            const double dias = valor.toDouble(&ok);
            if (!ok)
                Para(QStringLiteral("O valor \"%1\" do parâmetro %2 do modelo %3 não é uma data.")
                         .arg(item.AsString(), item.Name(), NomeModelo(ID)));
            data->setDate(QDate(1899, 12, 30).addDays(qint64(dias)));
        }
    }
    executaModelo(imprime ? B_Imprime : B_Visualiza, imprime);
}

void TF_ImprimeDocumento::ImprimeDocumentoSemTela(double ID, const db::Params& Params, QObject*)
{
    executaSemTela(ID, Params, true);
}

void TF_ImprimeDocumento::VisualizaDocumentoSemTela(double ID, const db::Params& Params, QObject*)
{
    executaSemTela(ID, Params, false);
}

// ---- relatório ----

void TF_ImprimeDocumento::CriaRelatorio()
{
    CurrentReport = std::make_unique<report::Report>();
}

void TF_ImprimeDocumento::preparaRelatorio(double idModelo)
{
    LiberaComponentesModelo(idModelo);
    CriaRelatorio();
    try {
        CurrentReport->loadTemplate(Q_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes());
    } catch (const report::ReportError& erro) {
        Para(QStringLiteral("Problemas ao carregar o layout do modelo %1:\n%2").arg(NomeModelo(idModelo), QString::fromUtf8(erro.what())));
    }
    CurrentReport->name = Q_Reports->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    CurrentReport->title = CurrentReport->name;
    CriaComponentesModelo(QStringLiteral("R"), idModelo);
    AtribuiParametros(QStringLiteral("R"), idModelo);
}

void TF_ImprimeDocumento::VisualizaRelatorio(double idModelo)
{
    preparaRelatorio(idModelo);
    MostraRelatorio(*CurrentReport, this);
}

void TF_ImprimeDocumento::ImprimeRelatorio(double idModelo)
{
    preparaRelatorio(idModelo);
    if (!ui::Interaction::instance().printDialog(PrintDialog1))
        return;
    report::PrinterOptions opcoes;
    opcoes.printerName = PrintDialog1.printer;
    opcoes.copies = PrintDialog1.copies;
    opcoes.outputFile = PrintDialog1.outputFile;
    CurrentReport->print(opcoes);
}

// ---- documento do processador de texto ----

QString TF_ImprimeDocumento::VerificaSoftware()
{
    return office::DocumentEngine::instance().available() ? QStringLiteral("WORD") : QStringLiteral("NENHUM");
}

QString TF_ImprimeDocumento::arquivoModelo() const
{
    // Só o nome do arquivo conta: uma pasta gravada no cadastro não tira o arquivo da pasta temporária.
    QString nome = NomeBaseArquivo(Q_Reports->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
    if (nome.isEmpty())
        nome = QStringLiteral("modelo%1.docx").arg(Q_Reports->FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).AsInteger());
    return DiretorioTemp + nome;
}

bool TF_ImprimeDocumento::PreparaDocumentoWord(QObject*, double idModelo)
{
    FechaOffice();
    LiberaComponentesModelo(idModelo);
    CriaComponentesModelo(QStringLiteral("D"), idModelo);
    AtribuiParametros(QStringLiteral("D"), idModelo);
    const QString arquivo = arquivoModelo();
    if (!GravaArquivoModelo(arquivo, Q_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes())) {
        AvisaModeloInacessivel();
        return false;
    }
    std::vector<db::Dataset*> masters;
    for (const ConsultaModelo& item : ConsultasDadosModelo(idModelo))
        if (item.nomeMaster.isEmpty())
            if (db::Dataset* consulta = ConsultaExecucao(item.nome))
                masters.push_back(consulta);
    DocWord = std::make_unique<CopiasDocumento>(office::DocumentEngine::instance());
    SubstituiCampos(*DocWord, arquivo, masters, true, NomeModelo(idModelo));
    return true;
}

void TF_ImprimeDocumento::VisualizaDocumentoOffice(QObject* Sender, double idModelo)
{
    if (VerificaSoftware() == QLatin1String("NENHUM")) {
        AvisaSemSoftware();
        return;
    }
    if (!PreparaDocumentoWord(Sender, idModelo))
        return;
    if (MostraCopias(*DocWord))
        AvisaProcessoConcluido();
}

void TF_ImprimeDocumento::ImprimeDocumentoOffice(QObject* Sender, double idModelo)
{
    if (VerificaSoftware() == QLatin1String("NENHUM")) {
        AvisaSemSoftware();
        return;
    }
    struct Fecha {
        TF_ImprimeDocumento* tela;
        ~Fecha()
        {
            if (tela->DocWord) {
                tela->DocWord->descarta();
                tela->DocWord->apagaArquivos();
            }
            tela->FechaOffice();
        }
    } fecha{this};
    if (!PreparaDocumentoWord(Sender, idModelo))
        return;
    if (!ui::Interaction::instance().printDialog(PrintDialog1))
        return;
    if (ImprimeCopias(*DocWord, PrintDialog1.printer, PrintDialog1.copies))
        AvisaProcessoConcluido();
}

void TF_ImprimeDocumento::FechaOffice()
{
    if (DocWord) {
        DocWord->descarta();
        CopiasVisualizadas.guarda(*DocWord);
    }
    DocWord.reset();
}

} // namespace zorva
