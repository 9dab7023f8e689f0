#include "U_Notify.h"

#include "C_PesquisaGlobal2.h"
#include "U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

namespace zorva {

namespace {

using Parametros = std::vector<std::pair<QString, QVariant>>;

const QString kBaseDados = QStringLiteral("Data_Base");
const QString kTagListaAnexo = QStringLiteral("<LISTA_ANEXO>");
// Characters no address may hold: accented letters and the punctuation the mail service refuses.
const QString kCaracteresInvalidos = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");

db::Connection& BaseDados()
{
    if (db::Connection* conexao = db::Connection::byName(kBaseDados))
        return *conexao;
    throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
}

void Aviso(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

// The process's e-mail type: FI for receivables (1), CP for purchases (2).
QString TipoDoProcesso(double processo)
{
    if (processo == 1)
        return QStringLiteral("FI");
    if (processo == 2)
        return QStringLiteral("CP");
    return {};
}

ui::TSpeedButton* Botao(QWidget* parent, const QString& name, const QString& hint)
{
    auto* botao = new ui::TSpeedButton(parent, name);
    botao->setToolTip(hint);
    botao->setText(hint);
    return botao;
}

QByteArray LeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível abrir o arquivo " + caminho + ": " + arquivo.errorString())
                                     .toStdString());
    return arquivo.readAll();
}

std::unique_ptr<TAnexo> CopiaAnexo(const TAnexo& anexo)
{
    return std::make_unique<TAnexo>(anexo);
}

} // namespace

// --- Plain objects ---------------------------------------------------------------------------

bool TEntidade::adicionarTag(std::unique_ptr<TTag> tag)
{
    const QString texto = tag->variavel.toString();
    ListaTags.AddObject(texto, std::move(tag));
    return true;
}

bool TEntidade::adicionarTag(const QVariant& variavel, const QVariant& valor)
{
    auto tag = std::make_unique<TTag>();
    tag->variavel = variavel;
    tag->valor = valor;
    return adicionarTag(std::move(tag));
}

TNotificacoes::TNotificacoes() : entidadePropria_(std::make_unique<TEntidade>())
{
    Entidade = entidadePropria_.get();
}

// --- Address check ---------------------------------------------------------------------------

bool EmailValido(const QString& email)
{
    if (email.size() <= 7 || email.count(u'@') != 1 || !email.contains(u'.'))
        return false;
    auto pontaInvalida = [](QChar c) { return c == u'.' || c == u'@'; };
    if (pontaInvalida(email.front()) || pontaInvalida(email.back()))
        return false;
    const qsizetype arroba = email.indexOf(u'@');
    if (email[arroba - 1] == u'.' || email[arroba + 1] == u'.')
        return false;
    for (const QChar c : email) {
        if (kCaracteresInvalidos.contains(c))
            return false;
    }
    return true;
}

// --- The composer ----------------------------------------------------------------------------

TF_Notify::TF_Notify(QWidget* owner) : TF_Single_Form5(owner, QStringLiteral("F_Notify"))
{
    setCaption(QStringLiteral("Notificação"));
    CriaControles();
    LigaEventos();
    FormCreate(this);
}

void TF_Notify::CriaControles()
{
    btnEnviar = AddToolButton(*ToolBar1, QStringLiteral("btnEnviar"), QStringLiteral("&Enviar"),
                              QStringLiteral("Enviar Notificação"));

    qryRemetente = new db::Dataset(this);
    qryRemetente->setObjectName(QStringLiteral("qryRemetente"));
    qryRemetente->SetDatabaseName(kBaseDados);
    qryRemetente->SQL.SetText(
        "SELECT REMETENTE_DEFAULT FROM (\n"
        "  SELECT 1 ORDEM, 0 SEQUENCIA, P.REMETENTE_DEFAULT FROM ZORVA.PROCESSO_NOTIFICACAO P\n"
        "   WHERE P.ID_PROCESSO_NOTIFICACAO = :PROCESSO\n"
        "  UNION ALL\n"
        "  SELECT 2 ORDEM, EE.ID_ENTIDADE_EMAIL SEQUENCIA, EE.EMAIL REMETENTE_DEFAULT\n"
        "    FROM ZORVA_VEN.ENTIDADE_EMAIL EE, ZORVA_RH.FUNCIONARIO F\n"
        "   WHERE EE.ID_ENTIDADE = F.ID_ENTIDADE AND TRIM(F.USERNAME) = :USUARIO)\n"
        "ORDER BY ORDEM, SEQUENCIA");
    dsRemetente = new db::DataSource(this);
    dsRemetente->SetDataSet(qryRemetente);

    qryDestinatario = new db::MemDataset(this);
    qryDestinatario->setObjectName(QStringLiteral("qryDestinatario"));
    qryDestinatario->AddField(QStringLiteral("ID_ENTIDADE"), db::FieldType::Integer);
    qryDestinatario->AddField(QStringLiteral("SELECIONADO"), db::FieldType::Integer);
    qryDestinatario->AddField(QStringLiteral("CODIGO_CLIENTE"), db::FieldType::Integer);
    qryDestinatario->AddField(QStringLiteral("RAZAO_SOCIAL"), db::FieldType::String, 100);
    qryDestinatario->AddField(QStringLiteral("EMAIL"), db::FieldType::Memo);
    qryDestinatario->CreateDataSet();
    dsDestinatario = new db::DataSource(this);
    dsDestinatario->SetDataSet(qryDestinatario);

    QVBoxLayout& coluna = FormColumn(*this);
    coluna.addWidget(CriaCabecalho());
    coluna.addWidget(CriaDestinatarios(), 1);
    coluna.addWidget(CriaPainelAnexo());
    resize(760, 720);
}

QWidget* TF_Notify::CriaCabecalho()
{
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    grade->addWidget(new ui::TLabel(painel, {}, QStringLiteral("Remetente")), 0, 0);
    cmbRemetente = new ui::TDBLookupComboBox(painel, QStringLiteral("cmbRemetente"));
    cmbRemetente->setListSource(dsRemetente);
    cmbRemetente->setKeyField(QStringLiteral("REMETENTE_DEFAULT"));
    cmbRemetente->setListField(QStringLiteral("REMETENTE_DEFAULT"));
    grade->addWidget(cmbRemetente, 0, 1, 1, 2);
    grade->addWidget(new ui::TLabel(painel, {}, QStringLiteral("Assunto")), 1, 0);
    grade->addWidget(edtAssunto = new ui::TEdit(painel, QStringLiteral("edtAssunto")), 1, 1);
    btnLocalizarAssunto = Botao(painel, QStringLiteral("btnLocalizarAssunto"), QStringLiteral("Selecionar o Assunto"));
    grade->addWidget(btnLocalizarAssunto, 1, 2);
    grade->addWidget(new ui::TLabel(painel, {}, QStringLiteral("Mensagem")), 2, 0, Qt::AlignTop);
    grade->addWidget(meMensagens = new ui::TMemo(painel, QStringLiteral("meMensagens")), 2, 1, 1, 2);
    return painel;
}

QWidget* TF_Notify::CriaDestinatarios()
{
    grpDestinatarios = new ui::TGroupBox(this, QStringLiteral("grpDestinatarios"), QStringLiteral("Destinatários"));
    grdDestinatario = new ui::TcxGrid(grpDestinatarios, QStringLiteral("grdDestinatario"));
    grdDestinatario->setDataSource(dsDestinatario);
    grdDestinatario->setFitColumnsToContent(true);
    grdDestinatario->AddColumn(QStringLiteral("SELECIONADO"), QStringLiteral(" "), 24)
        .setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    grdDestinatario->AddColumn(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código")).setReadOnly(true);
    grdDestinatario->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social")).setReadOnly(true);
    grdDestinatario->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("e-mail"));

    btnEmailDestinatario = Botao(grpDestinatarios, QStringLiteral("btnEmailDestinatario"), QStringLiteral("e-mail"));
    b_SelecionarTodos = new ui::TButton(grpDestinatarios, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = new ui::TButton(grpDestinatarios, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = new ui::TButton(grpDestinatarios, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));

    auto* botoes = new QHBoxLayout;
    for (QWidget* botao : std::initializer_list<QWidget*>{btnEmailDestinatario, b_SelecionarTodos, b_DesmarcarTodos,
                                                          b_InverterSelecao})
        botoes->addWidget(botao);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(grpDestinatarios);
    layout->addWidget(grdDestinatario, 1);
    layout->addLayout(botoes);
    return grpDestinatarios;
}

QWidget* TF_Notify::CriaPainelAnexo()
{
    pnlAnexo = new ui::TPanel(this, QStringLiteral("pnlAnexo"), QStringLiteral("Anexo"));
    btnAnexarArquivo = Botao(pnlAnexo, QStringLiteral("btnAnexarArquivo"), QStringLiteral("Anexar Arquivo"));
    btnRemoverAnexo = Botao(pnlAnexo, QStringLiteral("btnRemoverAnexo"), QStringLiteral("Remover Anexo"));
    lvAnexos = new ui::TListView(pnlAnexo, QStringLiteral("lvAnexos"), {QStringLiteral("Arquivo"), QStringLiteral("Tamanho")});
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnAnexarArquivo);
    botoes->addWidget(btnRemoverAnexo);
    botoes->addStretch();
    auto* layout = new QHBoxLayout(pnlAnexo);
    layout->addLayout(botoes);
    layout->addWidget(lvAnexos, 1);
    return pnlAnexo;
}

void TF_Notify::LigaEventos()
{
    OnShow = ui::handler(this, &TF_Notify::FormShow);
    OnDestroy = ui::handler(this, &TF_Notify::FormDestroy);
    btnEnviar->OnClick = ui::handler(this, &TF_Notify::btnEnviarClick);
    btnLocalizarAssunto->OnClick = ui::handler(this, &TF_Notify::btnLocalizarAssuntoClick);
    btnEmailDestinatario->OnClick = ui::handler(this, &TF_Notify::btnEmailDestinatarioClick);
    b_SelecionarTodos->OnClick = ui::handler(this, &TF_Notify::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = ui::handler(this, &TF_Notify::b_DesmarcarTodosClick);
    b_InverterSelecao->OnClick = ui::handler(this, &TF_Notify::b_InverterSelecaoClick);
    btnAnexarArquivo->OnClick = ui::handler(this, &TF_Notify::btnAnexarArquivoClick);
    btnRemoverAnexo->OnClick = ui::handler(this, &TF_Notify::btnRemoverAnexoClick);
    lvAnexos->OnDblClick = ui::handler(this, &TF_Notify::lvAnexosDblClick);
}

void TF_Notify::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    listaAnexos_ = std::make_unique<TListaAnexos>();
}

void TF_Notify::FormDestroy(QObject* Sender)
{
    TF_Single_Form5::FormDestroy(Sender);
    listaAnexos_.reset();
}

void TF_Notify::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    lvAnexos->ClearItems();
    for (int i = 0; i < listaAnexos_->Count(); ++i)
        lvAnexos->AddItem({listaAnexos_->Strings(i), listaAnexos_->Objects(i)->tamanhoArquivo.toString()});
}

// --- Preparing ------------------------------------------------------------------------------

void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const QString& tabela, TListaEntidades* ListaEntidade,
                                      double vCodigoEmpresa, bool vExibiListaAnexos)
{
    idProcesso_ = idTipoProcesso;
    tabela_ = tabela;
    codigoEmpresa_ = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    meMensagens->setFixedHeight(vExibiListaAnexos ? 248 : 378);
    qryDestinatario->CreateDataSet();
    AbreRemetentes();
    listaEntidades_ = ListaEntidade;
    PreencheDestinatarios();
}

void TF_Notify::AbreRemetentes()
{
    qryRemetente->Close();
    qryRemetente->ParamByName(QStringLiteral("PROCESSO")).SetValue(idProcesso_);
    qryRemetente->ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco().trimmed());
    qryRemetente->Open();
    qryRemetente->First();
    cmbRemetente->setKeyValue(qryRemetente->IsEmpty() ? QVariant()
                                                      : qryRemetente->FieldByName("REMETENTE_DEFAULT").Value());
}

void TF_Notify::PreencheDestinatarios()
{
    if (!listaEntidades_)
        return;
    const QString tipo = TipoDoProcesso(idProcesso_);
    db::Query entidade(BaseDados(),
                       "SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME, EE.EMAIL, NVL(EE.TIPO_MAIL, 'PE') TIPO_MAIL\n"
                       "  FROM ZORVA_VEN.ENTIDADE E\n"
                       "  LEFT JOIN ZORVA_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = E.ID_ENTIDADE\n"
                       " WHERE E.ID_ENTIDADE = :ID\n"
                       " ORDER BY EE.ID_ENTIDADE_EMAIL");
    for (int i = 0; i < listaEntidades_->Count(); ++i) {
        entidade.bind(QStringLiteral("ID"), listaEntidades_->Strings(i).toDouble());
        entidade.exec();
        QStringList emails;
        QVariantList linha;
        while (entidade.next()) {
            if (linha.isEmpty())
                linha = {entidade.value(0), 1, entidade.value(1), entidade.value(2)};
            if (!tipo.isEmpty() && entidade.value(4).toString() == tipo && !entidade.value(3).isNull())
                emails << entidade.value(3).toString();
        }
        if (!linha.isEmpty())
            qryDestinatario->AppendRecord(linha << emails.join(u';'));
    }
    qryDestinatario->First();
}

// --- Attachments ------------------------------------------------------------------------------

bool TF_Notify::adicionarAnexo(const TAnexo& anexo, double idEntidade)
{
    const QString nome = anexo.nomeArquivo.toString();
    if (listaAnexos_->IndexOf(nome) >= 0) {
        Aviso("ATENÇÃO: O Arquivo \" " + nome + "\" já foi anexado. Por favor verifique.");
        return false;
    }
    std::unique_ptr<TAnexo> copia = CopiaAnexo(anexo);
    copia->idEntidade = idEntidade;
    listaAnexos_->AddObject(nome, std::move(copia));
    return true;
}

void TF_Notify::removerAnexo(const QString& arquivo)
{
    const int i = listaAnexos_->IndexOf(arquivo);
    if (i >= 0)
        listaAnexos_->Delete(i);
}

void TF_Notify::btnAnexarArquivoClick()
{
    ui::FileDialogRequest pedido;
    pedido.filter = QStringLiteral("*.*");
    const QString caminho = ui::Interaction::instance().openFile(pedido);
    if (caminho.isEmpty() || !QFileInfo::exists(caminho))
        return;
    TAnexo anexo;
    anexo.nomeArquivo = QFileInfo(caminho).fileName();
    anexo.caminhoArquivo = caminho;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    if (adicionarAnexo(anexo, 0))
        lvAnexos->AddItem({anexo.nomeArquivo.toString(), anexo.tamanhoArquivo.toString()});
}

void TF_Notify::btnRemoverAnexoClick()
{
    const int linha = lvAnexos->ItemIndex();
    if (linha < 0)
        return;
    removerAnexo(lvAnexos->Caption(linha));
    lvAnexos->DeleteItem(linha);
}

void TF_Notify::lvAnexosDblClick()
{
    const int linha = lvAnexos->ItemIndex();
    const int i = linha < 0 ? -1 : listaAnexos_->IndexOf(lvAnexos->Caption(linha));
    if (i >= 0)
        ui::Interaction::instance().shellOpen(listaAnexos_->Objects(i)->caminhoArquivo.toString());
}

qint64 TF_Notify::TamanhoArquivoBytes(const QString& arquivo) const
{
    const QFileInfo info(arquivo);
    return info.exists() ? info.size() : -1;
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString& Caminho) const
{
    const double bytes = double(TamanhoArquivoBytes(Caminho));
    constexpr double kKb = 1024;
    constexpr double kMb = kKb * 1024;
    constexpr double kGb = kMb * 1024;
    if (bytes > kGb)
        return text::FormatFloat("#.## Gb", bytes / kGb);
    if (bytes > kMb)
        return text::FormatFloat("#.## Mb", bytes / kMb);
    if (bytes <= kKb)
        return text::FormatFloat("#.## bytes", bytes);
    return text::FormatFloat("#.## Kb", bytes / kKb);
}

// --- Recipients -------------------------------------------------------------------------------

void TF_Notify::TrocaMarcas(int de, int para)
{
    db::Field& marca = qryDestinatario->FieldByName(QStringLiteral("SELECIONADO"));
    qryDestinatario->CheckBrowseMode();
    qryDestinatario->DisableControls();
    for (qryDestinatario->First(); !qryDestinatario->Eof(); qryDestinatario->Next()) {
        const qint64 atual = marca.AsInteger();
        if (de >= 0 && atual != de)
            continue;
        qryDestinatario->Edit();
        marca.SetValue(de >= 0 ? para : (atual == 0 ? 1 : 0));
        qryDestinatario->Post();
    }
    qryDestinatario->First();
    qryDestinatario->EnableControls();
}

void TF_Notify::b_SelecionarTodosClick()
{
    TrocaMarcas(0, 1);
}

void TF_Notify::b_DesmarcarTodosClick()
{
    TrocaMarcas(1, 0);
}

void TF_Notify::b_InverterSelecaoClick()
{
    TrocaMarcas(-1, -1);
}

// The entity's other addresses: those of the process's own type are already in the row.
void TF_Notify::btnEmailDestinatarioClick()
{
    qryDestinatario->CheckBrowseMode();
    if (qryDestinatario->IsEmpty())
        return;
    QString sql =
        "SELECT EE.EMAIL \"Email\",\n"
        "       DECODE(NVL(EE.TIPO_MAIL, 'PE'), 'FI', 'Financeiro', 'FA', 'Faturamento', 'CO', 'Comercial',\n"
        "              'EX', 'Exportação', 'PE', 'Pessoal', 'CP', 'Compras', 'Transferencia de Arquivos') \"Tipo de Email\"\n"
        "  FROM ZORVA_VEN.ENTIDADE_EMAIL EE, ZORVA_VEN.ENTIDADE E\n"
        " WHERE EE.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "   AND E.CODIGO_ENTIDADE = "
        + QString::number(qryDestinatario->FieldByName("CODIGO_CLIENTE").AsInteger());
    const QString tipo = TipoDoProcesso(idProcesso_);
    if (!tipo.isEmpty())
        sql += "\n   AND NVL(EE.TIPO_MAIL, 'PE') <> '" + tipo + "'";
    const QVariant email = F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
    if (email.isNull())
        return;
    db::Field& campo = qryDestinatario->FieldByName("EMAIL");
    qryDestinatario->Edit();
    campo.SetAsString(campo.AsString().isEmpty() ? email.toString() : campo.AsString() + ";" + email.toString());
    qryDestinatario->Post();
}

void TF_Notify::btnLocalizarAssuntoClick()
{
    const QString processo = QString::number(qint64(idProcesso_));
    const QVariant id = F_PesquisaGlobal2->Open(
        "SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\"\n"
        "  FROM ZORVA.AUTO_TEXTO\n"
        " WHERE ID_PROCESSO_NOTIFICACAO = " + processo,
        1, 2, 1, pgWordSearch);
    if (id.isNull())
        return;
    const QString condicao = "ID_PROCESSO_NOTIFICACAO = " + processo;
    edtAssunto->setText(BuscaValorCampo("ZORVA.AUTO_TEXTO", "ASSUNTO", "ID_AUTO_TEXTO", condicao, id).toString());
    meMensagens->appendPlainText(
        BuscaValorCampo("ZORVA.AUTO_TEXTO", "MENSAGEM", "ID_AUTO_TEXTO", condicao, id).toString());
}

// --- Sending ----------------------------------------------------------------------------------

void TF_Notify::btnEnviarClick()
{
    if (ui::MessageDlg(QStringLiteral("Deseja Enviar as Notificações?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    qryDestinatario->CheckBrowseMode();
    if (!qryDestinatario->Locate(QStringLiteral("SELECIONADO"), 1)) {
        Aviso(QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));
        return;
    }
    TListaNotificacoes lista;
    try {
        MontaNotificacoes(lista);
        if (validarListaDeEmail(lista)) {
            GravaNovosEmails(lista);
            if (notificar(lista))
                Aviso(QStringLiteral("Notificações Geradas com Sucesso!"));
        }
    } catch (const ui::Abort&) {
        throw;
    } catch (...) {
        Aviso("Erro: " + ui::exceptionMessage(std::current_exception()));
        return;
    }
    Close();
}

void TF_Notify::MontaNotificacoes(TListaNotificacoes& lista)
{
    qryDestinatario->DisableControls();
    for (qryDestinatario->First(); !qryDestinatario->Eof(); qryDestinatario->Next()) {
        if (qryDestinatario->FieldByName("SELECIONADO").AsInteger() != 1)
            continue;
        auto n = std::make_unique<TNotificacoes>();
        n->assunto = edtAssunto->text();
        n->mensagem = meMensagens->Text();
        n->remetente = cmbRemetente->KeyValue();
        n->destinatario = qryDestinatario->FieldByName("EMAIL").AsString();
        n->tabela = tabela_;
        n->chave = qryDestinatario->FieldByName("ID_ENTIDADE").AsString();
        n->nome = qryDestinatario->FieldByName("RAZAO_SOCIAL").AsString();
        n->idProcesso = idProcesso_;
        n->codigoEmpresa = codigoEmpresa_;
        for (int i = 0; i < listaAnexos_->Count(); ++i)
            n->ListaAnexos.AddObject(listaAnexos_->Strings(i), CopiaAnexo(*listaAnexos_->Objects(i)));
        const int e = listaEntidades_ ? listaEntidades_->IndexOf(n->chave.toString()) : -1;
        if (e >= 0)
            n->Entidade = listaEntidades_->Objects(e);
        const QString chave = n->chave.toString();
        lista.AddObject(chave, std::move(n));
    }
    qryDestinatario->EnableControls();
}

bool TF_Notify::validarListaDeEmail(const TListaNotificacoes& pListaNotificacoes)
{
    for (int i = 0; i < pListaNotificacoes.Count(); ++i) {
        const TNotificacoes& n = *pListaNotificacoes.Objects(i);
        const QString entidade = n.chave.toString() + " - " + n.nome.toString() + "!";
        QString falta;
        if (n.mensagem.toString().trimmed().isEmpty())
            falta = QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: ");
        else if (n.remetente.toString().isEmpty())
            falta = QStringLiteral("É Necessário Informar o Remetente para a Entidade: ");
        else if (n.assunto.toString().isEmpty())
            falta = QStringLiteral("É Necessário Informar o Assunto para a Entidade: ");
        else if (n.destinatario.toString().isEmpty())
            falta = QStringLiteral("É Necessário informar o Email para a Entidade: ");
        else {
            const QStringList enderecos = n.destinatario.toString().split(u';');
            if (!std::all_of(enderecos.begin(), enderecos.end(), EmailValido))
                falta = QStringLiteral("Email Inválido para a Entidade: ");
        }
        if (!falta.isEmpty()) {
            Aviso(falta + entidade);
            return false;
        }
    }
    return true;
}

QString TF_Notify::TipoEmailProcesso(const QString& outro) const
{
    const QString tipo = TipoDoProcesso(idProcesso_);
    return tipo.isEmpty() ? outro : tipo;
}

// Addresses typed by the user join the entity's list, once per type; a failure here must not
// keep the notifications from being queued.
void TF_Notify::GravaNovosEmails(const TListaNotificacoes& lista)
{
    const QString tipo = TipoEmailProcesso(QStringLiteral("PE"));
    for (int i = 0; i < lista.Count(); ++i) {
        const TNotificacoes& n = *lista.Objects(i);
        QString destino = n.destinatario.toString();
        destino.remove(u'\r').remove(u'\n');
        for (const QString& parte : (destino + u';').split(u';')) {
            const QString endereco = parte.trimmed().toLower();
            if (endereco.isEmpty())
                continue;
            try {
                const Parametros params{{"ENTIDADE", n.chave}, {"TIPO", tipo}, {"EMAIL", endereco}};
                const bool existe = !db::Query::scalar(BaseDados(),
                    "SELECT 1 FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ENTIDADE "
                    "AND NVL(TIPO_MAIL, 'PE') = :TIPO AND LOWER(EMAIL) = :EMAIL", params).isNull();
                if (!existe)
                    db::Query::runCommitting(BaseDados(),
                        "BEGIN INSERT INTO ZORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
                        "VALUES (ZORVA_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, :ENTIDADE, :TIPO, :EMAIL); COMMIT; END;", params);
            } catch (const std::exception&) {
            }
        }
    }
}

QString TF_Notify::SubstituiVariavelMensagem(const TListaTags& ListaTags, const QString& mensagemOriginal) const
{
    QString mensagem = mensagemOriginal;
    for (int i = 0; i < ListaTags.Count(); ++i) {
        const TTag& tag = *ListaTags.Objects(i);
        const QString variavel = tag.variavel.toString();
        if (!variavel.isEmpty())
            mensagem.replace(variavel, tag.valor.toString(), Qt::CaseInsensitive);
    }
    return mensagem;
}

bool TF_Notify::notificar(TListaNotificacoes& pListaNotificacoes)
{
    bool todas = true;
    for (int i = 0; i < pListaNotificacoes.Count(); ++i) {
        if (!NotificaUma(*pListaNotificacoes.Objects(i)))
            todas = false;
    }
    return todas;
}

bool TF_Notify::NotificaUma(TNotificacoes& n)
{
    // Without an entity the notification has no tags, and only what is attached for every
    // recipient goes with it.
    static const TEntidade semEntidade;
    const TEntidade& entidade = n.Entidade ? *n.Entidade : semEntidade;
    std::vector<const TAnexo*> anexos;
    QStringList nomes;
    for (int i = 0; i < n.ListaAnexos.Count(); ++i) {
        const TAnexo* anexo = n.ListaAnexos.Objects(i);
        if (!anexo)
            continue;
        const double dono = anexo->idEntidade.toDouble();
        if (dono == 0 || dono == entidade.idEntidade.toDouble()) {
            anexos.push_back(anexo);
            nomes << anexo->nomeArquivo.toString();
        }
    }
    if (n.Entidade) {
        const int tag = n.Entidade->ListaTags.IndexOf(kTagListaAnexo);
        if (tag >= 0)
            n.Entidade->ListaTags.Objects(tag)->valor = nomes.join(QStringLiteral("; "));
    }

    // The message and its attachments are queued together or not at all: the mail service
    // must never find a message whose files are missing. The number is drawn first, as a
    // sequence's numbers are never given back.
    const char* erro = "Erro ao gerar Notificação. Erro: ";
    try {
        const qint64 id = ProximoValorSequencia(QStringLiteral("ZORVA.SQ_NOTIFICACAO"));
        db::TransactionGuard transacao(BaseDados());
        db::Query::run(BaseDados(),
            "INSERT INTO ZORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO,\n"
            "  TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)\n"
            "VALUES (:ID, :PROCESSO, SYSDATE, TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0,\n"
            "  :TABELA, :CHAVE, :EMPRESA)",
            {{"ID", id}, {"PROCESSO", n.idProcesso}, {"REMETENTE", n.remetente}, {"DESTINATARIO", n.destinatario},
             {"ASSUNTO", SubstituiVariavelMensagem(entidade.ListaTags, n.assunto.toString())},
             {"MENSAGEM", SubstituiVariavelMensagem(entidade.ListaTags, n.mensagem.toString())},
             {"TABELA", n.tabela}, {"CHAVE", n.chave}, {"EMPRESA", n.codigoEmpresa}});
        erro = "Erro ao gerar Anexo Notificação. Erro: ";
        for (const TAnexo* anexo : anexos)
            db::Query::run(BaseDados(),
                "INSERT INTO ZORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO) "
                "VALUES (ZORVA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID, :ANEXO, :NOME)",
                {{"ID", id}, {"ANEXO", LeArquivo(anexo->caminhoArquivo.toString())},
                 {"NOME", anexo->nomeArquivo}});
        transacao.commit();
    } catch (const std::exception&) {
        ui::MessageDlg(erro + ui::exceptionMessage(std::current_exception()), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

} // namespace zorva
