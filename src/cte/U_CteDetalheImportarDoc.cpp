/*
 * Attaches the access keys found in a folder of NF-e XML files to the CT-e open in the editor,
 * writing to the database as it goes. B_GravaClick drives a run: it checks the range and the
 * folder, lists the files, has them processed one by one and ends with a summary. The parsed file
 * and the file list are members that live for one run, and ValorTag reads whichever file was
 * loaded last, so loading comes before any tag is read. The numbers met on the way are gathered in
 * a Resultado, from which the summary works out what was missing.
 */
#include "U_CteDetalheImportarDoc.h"

#include "U_CteApoio.h"
#include "U_CteDetalheImportarDocMsg.h"

#include "shell/U_Rotinas.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zorva {

namespace {

// Both the answer for a missing tag and the value processaArquivo compares the key with, so the
// two must stay the same string.
const QString kTagNaoLocalizada = QStringLiteral("Tag não localizada");
const QString kConcluido = QStringLiteral("Processo de Importação de XML concluído com sucesso!");
const QString kDivergencias =
    QStringLiteral("Atenção: Processo de Importação de XML foi concluído com divergências");
const QString kNaoEncontradas = QStringLiteral("As Notas Fiscais abaixo não foram encontradas. Por favor verifique!");
const QString kSeparador = QStringLiteral("---------------------------------------");
// Length of the gauge while the folders are searched, when the number of files is not yet known.
// It does not limit how many files are listed.
constexpr int kMaximoCarga = 5000;

// A key counts as used while some CT-e that is not cancelled carries it; a CT-e in typing may
// have no state yet.
const QString kChaveEmUso = QStringLiteral(
    "SELECT COUNT(*)\n"
    "  FROM ZORVA_FIS.CTE_DOCUMENTO D\n"
    "  JOIN ZORVA_FIS.CTE C ON C.ID_CTE = D.ID_CTE\n"
    " WHERE D.NFE_CHAVE_ACESSO = :CHAVE\n"
    "   AND NVL(C.SITUACAO, 'D') <> 'C'");

// The row holds no more of the invoice than its key and the model cut from that key; its own id
// comes from the sequence.
const QString kInsereChave = QStringLiteral(
    "INSERT INTO ZORVA_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, NFE_CHAVE_ACESSO, MODELO_DOCUMENTO)\n"
    "VALUES (ZORVA_FIS.SQ_CTE_DOCUMENTO.NEXTVAL, :ID_CTE, :CHAVE, :MODELO)");

// The suffix is what follows the last dot, so "nota.XML" and "a.b.xml" both pass. The isFile test
// keeps out a folder that happens to be named "x.xml".
bool ehArquivoXml(const QFileInfo& entrada)
{
    return entrada.isFile() && entrada.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

// The first element below `no` (depth first, in document order) of that name, case ignored.
// The walk keeps no stack of its own, so that a file nested however deep cannot exhaust it.
pugi::xml_node primeiroDescendente(const pugi::xml_node& no, const QString& nome)
{
    // find_node looks at the descendants and not at `no` itself. With no match, or on an empty
    // node, it returns an empty node, which tests as false.
    return no.find_node([&nome](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && xml::toQString(n.name()).compare(nome, Qt::CaseInsensitive) == 0;
    });
}

// Each number of the list, followed by ";".
QStringList linhasNumeros(const QStringList& numeros)
{
    QStringList linhas;
    for (const QString& numero : numeros)
        linhas << numero + QLatin1Char(';');
    return linhas;
}

} // namespace

// What a run collects for the summary. A number in jaImportadas is in encontradas as well, so an
// empty encontradas means that no file passed the tests on model, key and range.
struct TF_CteDetalheImportarDoc::Resultado {
    QStringList encontradas;
    QStringList jaImportadas;
    QStringList naoEncontradas;
};

TF_CteDetalheImportarDoc::TF_CteDetalheImportarDoc(EditorImportacaoNFe editor)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheImportarDoc")), editor_(std::move(editor))
{
    setCaption(QStringLiteral("CTe Importar Chave Acesso"));
    // The import has no record to create, so the button and the menu item for a new one are taken
    // away, and the save button becomes the one that starts the import.
    B_Novo->hide();
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    Novo1->setVisible(false);
    B_Grava->setCaption(QStringLiteral("&Importar"));
    B_Grava->OnClick = ui::handler(this, &TF_CteDetalheImportarDoc::B_GravaClick);
    OnShow = ui::handler(this, &TF_CteDetalheImportarDoc::FormShow);

    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    chkNumeroNota = new ui::TCheckBox(painel, QStringLiteral("chkNumeroNota"), QStringLiteral("Número Nota"));
    chkNumeroNota->OnClick = ui::handler(this, &TF_CteDetalheImportarDoc::chkNumeroNotaClick);
    const auto numero = [painel](const QString& nome) {
        auto* caixa = new TNumEdit(painel, nome);
        caixa->setDecimals(0);
        caixa->setShowSeparator(true);
        return caixa;
    };
    edtNumeroInicial = numero(QStringLiteral("edtNumeroInicial"));
    edtNumeroFinal = numero(QStringLiteral("edtNumeroFinal"));
    edtCaminho = new ui::TEdit(painel, QStringLiteral("edtCaminho"));
    edtCaminho->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtCaminhoKeyDown(sender, key, shift);
    };
    btnCaminho = BotaoPesquisa(painel, QStringLiteral("btnCaminho"));
    btnCaminho->OnClick = ui::handler(this, &TF_CteDetalheImportarDoc::btnCaminhoClick);
    pbProgresso = new ui::TProgressBar(painel, QStringLiteral("pbProgresso"));
    lblProgresso = new ui::TLabel(painel, QStringLiteral("lblProgresso"));

    campos.inteira(chkNumeroNota);
    campos.linha(QStringLiteral("Inicial"), {edtNumeroInicial});
    campos.linha(QStringLiteral("Final"), {edtNumeroFinal});
    campos.linha(QStringLiteral("Caminho"), {edtCaminho, btnCaminho});
    campos.inteira(pbProgresso);
    campos.inteira(lblProgresso);

    chkNumeroNota->setFocus();
    FormCreate(this);
}

TF_CteDetalheImportarDoc::~TF_CteDetalheImportarDoc() = default;

void TF_CteDetalheImportarDoc::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    chkNumeroNota->setChecked(true);
    // Called directly, so that the two number boxes match the check box without relying on
    // setChecked to raise the click event.
    habilitaIntervalo();
    limpaProgresso();
    FocaControle(*this, chkNumeroNota);
}

void TF_CteDetalheImportarDoc::chkNumeroNotaClick(QObject*)
{
    habilitaIntervalo();
}

void TF_CteDetalheImportarDoc::habilitaIntervalo()
{
    // The numbers typed stay in the boxes when the range is switched off. They have no effect
    // then, because B_GravaClick, NumeroNotaNoIntervalo and mostraResumo look at the check box
    // before using them.
    const bool intervalo = chkNumeroNota->Checked();
    for (TNumEdit* caixa : {edtNumeroInicial, edtNumeroFinal}) {
        caixa->setReadOnly(!intervalo);
        caixa->setColor(intervalo ? ui::clWindow : ui::clBtnFace);
    }
}

void TF_CteDetalheImportarDoc::limpaProgresso()
{
    pbProgresso->setMin(0);
    pbProgresso->setPosition(0);
    lblProgresso->setCaption(QString());
}

void TF_CteDetalheImportarDoc::btnCaminhoClick(QObject*)
{
    ui::FileDialogRequest pedido;
    pedido.filter = QStringLiteral("*.xml|*.xml");
    pedido.initialDir = edtCaminho->text().trimmed();
    const QString arquivo = ui::Interaction::instance().openFile(pedido);
    const QFileInfo escolhido(arquivo);
    // An empty answer, or a name that is not an existing file, leaves the folder already typed as
    // it was.
    if (arquivo.isEmpty() || !escolhido.isFile())
        return;
    edtCaminho->setText(escolhido.absolutePath());
    limpaProgresso();
}

void TF_CteDetalheImportarDoc::edtCaminhoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnCaminho->Click();
}

qint64 TF_CteDetalheImportarDoc::numeroInicial() const
{
    return qint64(edtNumeroInicial->Value());
}

qint64 TF_CteDetalheImportarDoc::numeroFinal() const
{
    return qint64(edtNumeroFinal->Value());
}

void TF_CteDetalheImportarDoc::B_GravaClick(QObject*)
{
    // With the first number above zero and not above the last, the last is positive too. A range
    // of 7 to 7 is accepted and takes one invoice number; 10 to 5 is refused.
    if (chkNumeroNota->Checked() && numeroInicial() <= 0) {
        ui::MessageDlg(QStringLiteral("O número inicial deverá ser maior que zero!"), ui::mtWarning, ui::mbOK);
        FocaControle(*this, edtNumeroInicial);
        return;
    }
    if (chkNumeroNota->Checked() && numeroInicial() > numeroFinal()) {
        ui::MessageDlg(QStringLiteral("O número inicial não pode ser maior que o final!"), ui::mtWarning, ui::mbOK);
        return;
    }
    const QString pasta = edtCaminho->text().trimmed();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        ui::MessageDlg(QStringLiteral("O caminho informado não é válido!"), ui::mtWarning, ui::mbOK);
        FocaControle(*this, edtCaminho);
        return;
    }
    // Whatever ends the run, the file and the list go.
    struct Encerra {
        // The release sits in a destructor because a run can end in several ways: normally, by the
        // return on an empty list, or by the exception InserirChaveAcesso throws.
        TF_CteDetalheImportarDoc& tela;
        ~Encerra()
        {
            tela.XMLDocument.reset();
            tela.ListaArquivosXML.reset();
        }
    } encerra{*this};
    CarregarListaArquivosXML(pasta, true);
    if (ListaArquivosXML->isEmpty()) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO! Não foram encontrados arquivos XML no diretório \"") + pasta
                           + QStringLiteral("\". Por favor verique."),
                       ui::mtError, ui::mbOK);
        return;
    }
    // The listing left the gauge at its maximum, so it goes back to 0 before the files are counted
    // off.
    limpaProgresso();
    ProcessarArquivosXML();
}

void TF_CteDetalheImportarDoc::CarregarListaArquivosXML(const QString& pasta, bool recursivo)
{
    pbProgresso->setMax(kMaximoCarga);
    lblProgresso->setCaption(QStringLiteral("Carregando lista de arquivos XML..."));
    if (!ListaArquivosXML)
        ListaArquivosXML = std::make_unique<QStringList>();
    ListaArquivosXML->clear();
    adicionaPasta(pasta, recursivo);
    // Fills the gauge whatever the number of files: after 12 files it jumps from near the start to
    // the end.
    pbProgresso->setPosition(pbProgresso->Max());
}

// Every sub-folder is searched, whatever its name; a link to a folder is not followed, so that
// no loop of links makes the search endless.
void TF_CteDetalheImportarDoc::adicionaPasta(const QString& pasta, bool recursivo)
{
    const QDir diretorio(pasta);
    // NoDotAndDotDot is essential to the recursion: with "." or ".." among the entries the search
    // would enter the same folder again or climb to its parent. Hidden and system entries are read
    // too, and the order by name, ignoring case, fixes the order in which the keys are written.
    const QFileInfoList entradas =
        diretorio.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entrada : entradas) {
        if (ehArquivoXml(entrada)) {
            ListaArquivosXML->append(diretorio.filePath(entrada.fileName()));
            pbProgresso->StepIt();
        } else if (recursivo && entrada.isDir() && !entrada.isSymLink()) {
            adicionaPasta(entrada.filePath(), recursivo);
        }
    }
}

void TF_CteDetalheImportarDoc::ProcessarArquivosXML()
{
    // From here the gauge counts files, one step for each, in place of the fixed length used
    // during the listing.
    pbProgresso->setMax(int(ListaArquivosXML->size()));
    lblProgresso->setCaption(QStringLiteral("Importando Arquivos XML..."));
    Resultado resultado;
    for (const QString& arquivo : *ListaArquivosXML) {
        pbProgresso->StepIt();
        // Lets the window repaint between files, since the whole run goes on inside one click.
        ui::ProcessMessages();
        processaArquivo(arquivo, resultado);
    }
    mostraResumo(resultado);
}

// An invoice without its authorised key (no chNFe) has nothing to attach: it is passed over
// as the other models are.
void TF_CteDetalheImportarDoc::processaArquivo(const QString& arquivo, Resultado& resultado)
{
    // Replaces the file read before. If there is no document, ValorTag answers kTagNaoLocalizada,
    // which is not "55", and the file is passed over.
    XMLDocument = xml::loadFile(arquivo);
    if (ValorTag(QStringLiteral("mod")) != QLatin1String("55"))
        return;
    const QString numero = ValorTag(QStringLiteral("nNF"));
    const QString chave = ValorTag(QStringLiteral("chNFe"));
    if (chave == kTagNaoLocalizada || !NumeroNotaNoIntervalo(numero))
        return;
    // Noted before the key is tested, so that an invoice already imported is not also reported as
    // missing from the range.
    resultado.encontradas << numero;
    // The key is written before the next file is tested. On a normal CT-e that is not cancelled, a
    // second copy of the same invoice in the folder is therefore reported as already imported
    // instead of being inserted twice.
    if (ChaveNaoImportada(chave))
        InserirChaveAcesso(chave);
    else
        resultado.jaImportadas << numero;
}

void TF_CteDetalheImportarDoc::mostraResumo(const Resultado& resultado)
{
    const bool intervalo = chkNumeroNota->Checked();
    if (resultado.encontradas.isEmpty()) {
        QStringList linhas;
        if (intervalo) {
            linhas << QStringLiteral("As notas Fiscais abaixo não foram encontradas. Por favor verifique!");
            // Padded with zeros to eight digits: a range of 5 to 7 gives "00000005;", "00000006;"
            // and "00000007;".
            for (qint64 numero = numeroInicial(); numero <= numeroFinal(); ++numero)
                linhas << QStringLiteral("%1;").arg(numero, 8, 10, QLatin1Char('0'));
        } else {
            linhas << QStringLiteral("Não foram encontradas Notas Fiscais nos arquivos XML lidos. Por favor verifique!");
        }
        mostraDivergencias(linhas);
    } else {
        // The missing numbers are worked out by walking the range. For 10 to 13 with 10 and 12
        // found, the list is "11;" and "13;". Without a range nothing can be missing, and the list
        // stays empty.
        QStringList naoEncontradas;
        if (intervalo)
            for (qint64 numero = numeroInicial(); numero <= numeroFinal(); ++numero)
                if (!resultado.encontradas.contains(QString::number(numero)))
                    naoEncontradas << QString::number(numero);
        QStringList linhas;
        if (!resultado.jaImportadas.isEmpty())
            linhas << QStringLiteral("As notas Fiscais abaixo já foram importadas anteriormente. Por favor verifique!")
                   << linhasNumeros(resultado.jaImportadas);
        if (!naoEncontradas.isEmpty()) {
            // The blank line and the separator are wanted only between two blocks, that is, when
            // imported numbers are already listed above.
            if (!linhas.isEmpty())
                linhas << QString() << kSeparador;
            linhas << kNaoEncontradas << linhasNumeros(naoEncontradas);
        }
        if (linhas.isEmpty())
            ui::MessageDlg(kConcluido, ui::mtInformation, ui::mbOK);
        else
            mostraDivergencias(linhas);
    }
    lblProgresso->setCaption(kConcluido);
    // A failure to re-open is dropped here: the keys are already written, and
    // ImportarChavesAcessoXML re-opens the list once more after the dialog closes.
    if (editor_.Q_CteDocumentosNFe)
        try {
            Reabre(*editor_.Q_CteDocumentosNFe);
        } catch (...) {
        }
}

void TF_CteDetalheImportarDoc::mostraDivergencias(const QStringList& linhas)
{
    const FormTemporario<TF_CteDetalheImportarDocMsg> mensagem(new TF_CteDetalheImportarDocMsg);
    mensagem->lblMensagem->setCaption(kDivergencias);
    mensagem->mmoMensagem->setLines(linhas);
    mensagem->ShowModal();
}

QString TF_CteDetalheImportarDoc::ValorTag(const QString& tag) const
{
    // Without a loaded file an empty node is searched, which gives kTagNaoLocalizada instead of a
    // fault.
    return ValorTagXml(XMLDocument ? XMLDocument->document_element() : pugi::xml_node(), tag);
}

QString ValorTagXml(const pugi::xml_node& raiz, const QString& tag)
{
    // The first match in document order decides when a name occurs in several places. An element
    // that is present but empty counts as found, so its text is returned and not
    // kTagNaoLocalizada.
    if (const pugi::xml_node achado = primeiroDescendente(raiz, tag))
        return xml::text(achado);
    return kTagNaoLocalizada;
}

bool TF_CteDetalheImportarDoc::NumeroNotaNoIntervalo(const QString& numero) const
{
    if (!chkNumeroNota->Checked())
        return true;
    bool convertido = false;
    // Both ends belong to the range: with 100 to 200, "100" and "200" pass and "201" does not.
    // Text that gives no number, or one too large for 64 bits, counts as outside.
    const qint64 valor = SomenteNumeros(numero).toLongLong(&convertido);
    return convertido && valor >= numeroInicial() && valor <= numeroFinal();
}

bool TF_CteDetalheImportarDoc::ChaveNaoImportada(const QString& chave) const
{
    // A TIPO_CTE that does not convert to a number becomes 0, so it is treated as a normal CT-e
    // and its keys are checked.
    if (editor_.Cte(QStringLiteral("TIPO_CTE")).toInt() != 0)
        return true;
    return db::Query::scalar(BaseDados(), kChaveEmUso, {{QStringLiteral("CHAVE"), chave}}).toLongLong() == 0;
}

void TF_CteDetalheImportarDoc::InserirChaveAcesso(const QString& chave)
{
    // In a 44-digit NF-e key the model follows the 20 digits of state, year and month, and CNPJ.
    // Counting from 0 it is at positions 20 and 21, hence mid(20, 2), which gives "55" for an
    // NF-e.
    const QString chave44 = chave.left(44);
    try {
        db::Query::run(BaseDados(), kInsereChave,
                       {{QStringLiteral("ID_CTE"), editor_.Cte(QStringLiteral("ID_CTE"))},
                        {QStringLiteral("CHAVE"), chave44},
                        {QStringLiteral("MODELO"), chave44.mid(20, 2)}});
    } catch (...) {
        // The error is shown here, and the exception then leaves the file loop: the remaining
        // files are not read and no summary appears. Nothing here takes back the keys written
        // earlier in the run.
        ui::MessageDlg(QStringLiteral("Falha ao adicionar a chave de acesso \"") + chave
                           + QStringLiteral("\" ao CT-e. Processo Abortado.\r\nErro:")
                           + ui::exceptionMessage(std::current_exception()),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void ImportarChavesAcessoXML(const EditorImportacaoNFe& editor)
{
    // Declared before the dialog and so destroyed after it: the list is re-opened once the dialog
    // is gone, also when an exception ends the function. The call goes through ui::guarded because
    // an exception must not leave a destructor.
    struct Reabertura {
        db::Dataset* lista;
        ~Reabertura()
        {
            if (lista)
                ui::guarded([this] { Reabre(*lista); });
        }
    } reabertura{editor.Q_CteDocumentosNFe};
    const FormTemporario<TF_CteDetalheImportarDoc> dialogo(new TF_CteDetalheImportarDoc(editor));
    dialogo->ShowModal();
}

} // namespace zorva
