/*
 * Imports a CT-e XML file chosen by the user, from the file dialog to the XML text stored on the
 * saved document. The import button checks the file's size, content and layout version, then
 * creates the review form and passes it the trip and order codes. The file is staged in temporary
 * tables, checked for inconsistencies and either reviewed on screen or saved directly, depending
 * on the issue mode. The review form reports back through its id and flags, which decide where the
 * XML is stored and whether this form closes. Failures show a message and leave by ui::Abort.
 */
#include "U_CteImportarArquivoXML.h"

#include "cte/ServicoTela.h"
#include "InconsistenciasCTe.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_Global_Form5.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>

namespace zorva {

// Neither pointer owns its form. Each is set while a form exists and is null otherwise.
TF_CteImportarArquivoXML* F_CteImportarArquivoXML = nullptr;
TelaCteImportarArquivoXMLDetalhe* F_CteImportarArquivoXMLDetalhe = nullptr;

namespace {

// Shows the warning and throws, so code after a call runs only when the check passed and callers
// need no return.
[[noreturn]] void aviso(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

[[noreturn]] void falhaArquivo(const QString& arquivo, const QString& motivo)
{
    ui::MessageDlg(QStringLiteral("Não foi possível importar o arquivo \"%1\".\n%2").arg(arquivo, motivo), ui::mtError,
                   ui::mbOK);
    throw ui::Abort();
}

// Keeps the review form reachable through its global while it exists.
class ReviewGlobal {
public:
    // The pointer is set and cleared without looking at its previous value, so only one review may
    // be open at a time.
    explicit ReviewGlobal(TelaCteImportarArquivoXMLDetalhe* detalhe) { F_CteImportarArquivoXMLDetalhe = detalhe; }
    ~ReviewGlobal() { F_CteImportarArquivoXMLDetalhe = nullptr; }
};

} // namespace

std::unique_ptr<TelaCteImportarArquivoXMLDetalhe> TelaCteImportarArquivoXMLDetalhe::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Importação de XML CTe 3.00"));
}

TF_CteImportarArquivoXML::TF_CteImportarArquivoXML(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_CteImportarArquivoXML"))
{
    F_CteImportarArquivoXML = this;
    setCaption(QStringLiteral("Importar XML"));
    B_Importar = AddToolButton(*ToolBar1, QStringLiteral("B_Importar"), QStringLiteral("&Importar"),
                               QStringLiteral("Importar"));
    B_Importar->OnClick = ui::handler(this, &TF_CteImportarArquivoXML::B_ImportarClick);
    B_Sair->OnClick = ui::handler(this, &TF_CteImportarArquivoXML::B_SairClick);
    Sair1->OnClick = ui::handler(this, &TF_CteImportarArquivoXML::B_SairClick);

    auto* linha = new QWidget(this);
    auto* layout = new QHBoxLayout(linha);
    Label1 = new ui::TLabel(linha, QStringLiteral("Label1"), QStringLiteral("Arquivo XML"));
    edtArquivoImportado = new ui::TEdit(linha, QStringLiteral("edtArquivoImportado"));
    B_Arquivo = new ui::TSpeedButton(linha, QStringLiteral("B_Arquivo"), QStringLiteral("..."));
    B_Arquivo->OnClick = ui::handler(this, &TF_CteImportarArquivoXML::B_ArquivoClick);
    layout->addWidget(Label1);
    layout->addWidget(edtArquivoImportado, 1);
    layout->addWidget(B_Arquivo);
    FormColumn(*this).addWidget(linha);
    FormColumn(*this).addStretch(1);
    resize(560, 140);
    // Runs last, once the controls exist, and gives the import fields their starting values. Trip
    // and order codes must be set after construction or they would be reset here.
    FormCreate(this);
}

TF_CteImportarArquivoXML::~TF_CteImportarArquivoXML()
{
    // Another instance may have taken the global since; only the form it still points to clears
    // it.
    if (F_CteImportarArquivoXML == this)
        F_CteImportarArquivoXML = nullptr;
}

// With v_FormaEmissaoCTe at 1 the review is shown on screen; any other value makes importa save
// without showing it.
void TF_CteImportarArquivoXML::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    v_ImportadoViagem = false;
    v_importadoPedido = false;
    v_codigoViagemCTE = 0;
    v_codigoPedidoCTE = 0;
    v_codigoPedidoViagemCTE = 0;
    v_FormaEmissaoCTe = 1;
    v_Finalizado = false;
}

void TF_CteImportarArquivoXML::B_ArquivoClick(QObject*)
{
    ui::FileDialogRequest pedido;
    pedido.filter = QStringLiteral("xml|*.xml");
    const QString arquivo = ui::Interaction::instance().openFile(pedido);
    if (arquivo.isEmpty())
        return;
    // Only a name without an extension gets one: "frete" becomes "frete.xml", while "frete.txt" is
    // left alone.
    edtArquivoImportado->setText(QFileInfo(arquivo).suffix().isEmpty() ? arquivo + QStringLiteral(".xml") : arquivo);
}

void TF_CteImportarArquivoXML::B_SairClick(QObject* Sender)
{
    // Leaving by this button never counts as a finished import, even if an earlier one set the
    // flag.
    v_Finalizado = false;
    TF_Single_Form5::B_SairClick(Sender);
}

// Builds the new import in a local and replaces importacao_ only once the content has been parsed,
// so an unreadable file leaves the previous one in place. Returns the root's "versao" attribute
// for the caller to check.
QString TF_CteImportarArquivoXML::CarregaXMLCTe(const QByteArray& conteudo)
{
    auto importacao = std::make_unique<cte_import::ImportacaoCTe>();
    importacao->Vincula(std::shared_ptr<pugi::xml_document>(cte_import::CarregaDocumentoCTe(conteudo)));
    importacao_ = std::move(importacao);
    return importacao_->raiz().atributo("versao");
}

void TF_CteImportarArquivoXML::B_ImportarClick(QObject*)
{
    // Cleared at the start so that an attempt that fails cannot keep the result of an earlier one.
    v_Finalizado = false;
    const QString arquivo = edtArquivoImportado->text();
    if (arquivo.trimmed().isEmpty())
        aviso(QStringLiteral("É necessário informar um arquivo XML CTe válido! Por favor Verifique!"));
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly))
        falhaArquivo(arquivo, leitura.errorString());
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (leitura.size() > cte_import::kTamanhoMaximoArquivoCTe)
        falhaArquivo(arquivo, QStringLiteral("O arquivo tem %1 bytes; o maior aceito tem %2 bytes.")
                                  .arg(leitura.size())
                                  .arg(cte_import::kTamanhoMaximoArquivoCTe));
    // The bytes are kept in the form because GravarXML and GravarXMLEmissaoPropria store them
    // after the review.
    v_XML = leitura.readAll();
    QString versao;
    try {
        versao = CarregaXMLCTe(v_XML);
    } catch (const cte_import::ErroImportacaoCTe& e) {
        falhaArquivo(arquivo, e.mensagem());
    }
    // The comparison is on the exact text, so "3.0" is refused too. It comes before the review
    // form is created and before anything is staged.
    if (versao != QLatin1String("3.00"))
        aviso(QStringLiteral("Versão de XML não suportada! Apenas permitida versão 3.00 do layout da Cte!"));

    const auto detalhe = ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Cria(nullptr);
    // Declared after detalhe, so it is destroyed first and the global is cleared before the form
    // goes away.
    const ReviewGlobal global(detalhe.get());
    detalhe->v_importadoViagem = v_ImportadoViagem;
    detalhe->v_importadoPedido = v_importadoPedido;
    detalhe->v_codigoPedidoViagemCTE = v_codigoPedidoViagemCTE;
    detalhe->v_codigoPedidoCTE = v_codigoPedidoCTE;
    detalhe->v_codigoViagemCTE = v_codigoViagemCTE;
    // Stays disabled while the import runs, so it cannot be started a second time from within the
    // review.
    B_Importar->setEnabled(false);
    try {
        // The inner try turns an import error into a message and ui::Abort. The outer one catches
        // that and everything else, enables the button again and passes the exception on.
        try {
            importa(*detalhe);
        } catch (const cte_import::ErroImportacaoCTe& e) {
            falhaArquivo(arquivo, e.mensagem());
        }
    } catch (...) {
        B_Importar->setEnabled(true);
        throw;
    }
    B_Importar->setEnabled(true);
    if (v_Finalizado)
        Close();
}

// Runs the steps in a fixed order: stage, check, open, set the indicators, review, store the XML.
// Each one reads what the previous one left, in the tables or in the review form.
void TF_CteImportarArquivoXML::importa(TelaCteImportarArquivoXMLDetalhe& detalhe)
{
    db::Connection& c = BaseDados();
    cte_import::ImportaXMLCTe(*importacao_, c, v_codigo_empresa);
    // The staged rows live as long as this import: the save removes them with its own work, and
    // whatever way the review ends they are gone afterwards.
    struct Limpeza {
        db::Connection& c;
        qint64 id;
        ~Limpeza()
        {
            // An exception leaving a destructor would end the program, above all while another one
            // is already on its way, so nothing may escape from here.
            try {
                db::TransactionGuard unidade(c);
                cte_import::LimpaTempCTe(c, id);
                unidade.commit();
            } catch (...) {
                // Rows left by a failed clean-up belong to a finished import and are never read.
            }
        }
    } limpeza{c, importacao_->vIdTempCTe};
    // The list must exist before the review form opens the staged rows. It is kept under the same
    // id, so LimpaTempCTe removes it with them.
    cte_import::VerificaInconsistencias(c, importacao_->vIdTempCTe);
    detalhe.AbreTempCTeEVerifica(*importacao_);
    DefineIndicadoresRevisao(detalhe, c, importacao_->vIdTempCTe);
    if (v_FormaEmissaoCTe == 1)
        detalhe.ShowModal();
    else
        detalhe.GravaCTeViagemImportacaoParcial();
    // An id above 0 means the review saved a CT-e, which then receives the file's text.
    if (detalhe.id_cte > 0) {
        GravarXML(detalhe.id_cte);
        v_id_cte_importado = detalhe.id_cte;
    }
    // A finished partial import stores the XML on the trip's order row, found by
    // v_codigoPedidoViagemCTE, and not by a CT-e id.
    if (detalhe.v_ImportacaoParcialFinalizada)
        GravarXMLEmissaoPropria();
    v_Finalizado = detalhe.v_ProcessoFinalizado;
    if (detalhe.id_cte > 0 && v_Finalizado)
        ConfirmaCTeImportado(detalhe.id_cte);
}

// Reads the saved row back, so the message shows what was stored and not what the file said. If
// the row is not found, no message appears.
void TF_CteImportarArquivoXML::ConfirmaCTeImportado(double v_id_cte)
{
    db::Query q(BaseDados(),
                QStringLiteral("SELECT numero_documento, serie, data_emissao FROM ZORVA_FIS.CTE WHERE id_cte = :id"));
    q.bind(QStringLiteral("id"), v_id_cte);
    q.exec();
    if (!q.next())
        return;
    // Goes through an integer so a number read as a double shows without decimals or exponent:
    // 1234567.0 gives "1234567". Null gives a blank.
    const auto numero = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); };
    const QString emissao = q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    ui::MessageDlg(QStringLiteral("CT-e importado e gravado como autorizado: número %1, série %2, emitido em %3.\n"
                                  "No Console CT-e ele é encontrado pelo Período Emissão de %3.")
                       .arg(numero(q.value(0)), numero(q.value(1)), emissao),
                   ui::mtInformation, ui::mbOK);
}

// Uses a transaction of its own after the review has ended; commit is reached only if the update
// did not throw. The bytes in v_XML are decoded to text before binding.
void TF_CteImportarArquivoXML::GravarXML(double v_id_cte)
{
    db::TransactionGuard unidade(BaseDados());
    db::Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_FIS.CTE SET arquivo_cte = :ARQUIVO_XML WHERE id_cte = :ID_CTE"),
                   {{QStringLiteral("ARQUIVO_XML"), xml::decode(v_XML)}, {QStringLiteral("ID_CTE"), v_id_cte}});
    unidade.commit();
}

void TF_CteImportarArquivoXML::GravarXMLEmissaoPropria()
{
    db::TransactionGuard unidade(BaseDados());
    db::Query::run(BaseDados(),
                   QStringLiteral("UPDATE ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR SET arquivo_cte = :ARQUIVO_XML\n"
                                  " WHERE id_cte_viagem_pedido = :id_cte_viagem_pedido"),
                   {{QStringLiteral("ARQUIVO_XML"), xml::decode(v_XML)},
                    {QStringLiteral("id_cte_viagem_pedido"), v_codigoPedidoViagemCTE}});
    unidade.commit();
}

// Sets what the review form enables and the amounts it starts from, read from the staged header.
// The joins are outer ones, so a code missing from the registers still returns the row, with a
// null description. With no staged row the form keeps the values it had.
void DefineIndicadoresRevisao(TelaCteImportarArquivoXMLDetalhe& detalhe, db::Connection& conexao, qint64 idTempCte)
{
    db::Query q(conexao, QStringLiteral(
                             "SELECT t.icms_cst, st.descricao DESCRICAO_SITUACAO_TRIBUTARIA, n.nome NOME_CFOP,\n"
                             "       t.observacoes_gerais, t.observacoes_fisco, t.icms_base_calculo, t.icms_valor,\n"
                             "       t.valor_prestacao_serv_receber\n"
                             "  FROM ZORVA_FIS.TEMP_CTE t\n"
                             "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA st ON st.codigo_situacao_tributaria = t.icms_cst\n"
                             "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.codigo_natureza_operacao = t.cfop\n"
                             " WHERE t.id_temp_cte = :id"));
    q.bind(QStringLiteral("id"), idTempCte);
    q.exec();
    if (!q.next())
        return;
    auto presente = [&q](const char* coluna) { return !q.value(QLatin1String(coluna)).isNull(); };
    // Needs both the code and its description: a CST in the file that the register does not know
    // leaves the flag false.
    detalhe.V_Controla_Impostos = presente("ICMS_CST") && presente("DESCRICAO_SITUACAO_TRIBUTARIA");
    detalhe.V_HabilitaCFOP = presente("NOME_CFOP");
    detalhe.V_HabilitaObsGerais = presente("OBSERVACOES_GERAIS");
    detalhe.V_HabilitaInfAdicionais = presente("OBSERVACOES_FISCO");
    // A null amount reads as 0.
    detalhe.V_Icms_Base_Calculo = q.value(QStringLiteral("ICMS_BASE_CALCULO")).toDouble();
    detalhe.V_Icms_Valor = q.value(QStringLiteral("ICMS_VALOR")).toDouble();
    detalhe.V_Base_Calculo_PIS = q.value(QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER")).toDouble();
}

} // namespace zorva
