// The console's services for the document editor and its row dialogs (their code fields), and
// the entries for a caller that opens the console on one CT-e.
#include "U_Cte.h"

#include "ServicosImportacaoXml.h"
#include "U_CteApoio.h"

#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// A party's snapshot columns (after the party's prefix) and the output of BUSCADADOSENTIDADE
// each one takes.
const std::pair<const char*, const char*> kColunasParte[] = {
    {"ID_ENTIDADE", "p_idEntidade"},
    {"CNPJ", "p_CNPJ"},
    {"CPF", "p_CPF"},
    {"INSCRICAO_ESTADUAL", "p_Inscricao"},
    {"RAZAO_SOCIAL", "p_RazaoSocial"},
    {"FONE", "p_fone"},
    {"ENDERECO", "p_endereco"},
    {"NUMERO", "p_numero"},
    {"COMPLEMENTO", "p_complemento"},
    {"CIDADE", "p_NomeCidade"},
    {"CIDADE_CODIGO_IBGE", "p_cidade_ibge"},
    {"CEP", "p_cep"},
    {"PAIS", "p_nome_pais"},
    {"PAIS_CODIGO_IBGE", "p_pais_ibge"},
    {"BAIRRO", "p_bairro"},
    {"UF", "p_uf"},
};

// The procedure's parameters in the order it declares them; every one is IN OUT.
const QString kBuscaDadosEntidade = QStringLiteral(
    "BEGIN ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE(:p_idEntidade, :p_RazaoSocial, :p_Fantasia, :p_CNPJ, :p_CPF, "
    ":p_Inscricao, :p_RG, :p_endereco, :p_bairro, :p_NomeCidade, :p_cep, :p_uf, :p_numero, :p_complemento, "
    ":p_uf_ibge, :p_nome_pais, :p_pais_ibge, :p_fone, :p_cidade_ibge, :p_tipo_endereco, :p_id_local_entrega, "
    ":p_id_propriedade_rural, :p_email); END;");

// A phone of "0" is no phone.
QVariant valorDaParte(const QString& coluna, const QVariant& valor)
{
    // The name arrives without the party's prefix, so the rule serves every party. Blanks around
    // the zero are ignored, and the empty result clears the column.
    if (coluna == QLatin1String("FONE") && valor.toString().trimmed() == QLatin1String("0"))
        return {};
    return valor;
}

} // namespace

// Makes F3 in a code field act as a click on its search button; the handler runs with a null
// sender.
void TF_Cte::ApertaF3(int Key, ui::TSpeedButton* btnPesquisa)
{
    if (Key == Qt::Key_F3)
        ui::notify(btnPesquisa->OnClick, nullptr);
}

void TF_Cte::btnPesquisa(const QString& SQL, ui::TDBEdit* DBEdit, bool ExecOnExit)
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(SQL, 1, 2, kOperadorContendo, pgWordSearch, QString());
    // The focus goes back to the field before the result is tested, so a search closed without a
    // choice also returns the user to where it began.
    if (auto* form = qobject_cast<ui::TForm*>(DBEdit->window()))
        FocaControle(*form, DBEdit);
    if (escolhido.isNull() || !DBEdit->Field())
        return;
    DBEdit->Field()->SetValue(escolhido);
    // Writing the field from code does not pass through leaving it, so the exit handler is run
    // here for callers that want the dependent values completed at once.
    if (ExecOnExit)
        ui::notify(DBEdit->OnExit, DBEdit);
}

// Fills the description that belongs to a typed code. With vSQL given, that query supplies it, and
// chave is the name of its parameter; without it, tabela, chave and criterio drive a plain column
// lookup.
void TF_Cte::DBEditOnExit(const QString& tabela, const QString& campo, const QString& chave, const QString& criterio,
                          const QVariant& valor, ui::TDBText* DBText, const QString& vSQL)
{
    db::Field* descricao = DBText->Field();
    if (!descricao)
        return;
    if (valor.isNull() || valor.toString().isEmpty()) {
        descricao->Clear();
        return;
    }
    // Stays null when nothing is found, so the description is emptied instead of keeping the text
    // of the previous code.
    QVariant resultado;
    if (!vSQL.isEmpty()) {
        const auto consulta = AbreConsultaParametros(vSQL, {{chave, valor}});
        if (!consulta->IsEmpty())
            resultado = consulta->FieldByName(campo).Value();
    } else {
        resultado = BuscaValorCampo(tabela, campo, chave, criterio, valor);
    }
    descricao->SetValue(resultado);
}

// Prepares the list for one CT-e. The id and the company are set before reabreLista, which has to
// run last to work with them, and both filter dates take the server's day.
void TF_Cte::abreRetorno(double p_id_cte, double p_id_emitente, double p_codigo_empresa)
{
    v_id_cte_retorno = p_id_cte;
    v_id_emitente_cte_retorno = p_id_emitente;
    setCodigoEmpresa(p_codigo_empresa);
    const QDate hoje = DataHoraServidor().date();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    if (v_codigo_emitente_cte_retorno != 0)
        edtEmitente->setValue(v_codigo_emitente_cte_retorno);
    reabreLista();
}

void TF_Cte::abrirCTeRetorno(double p_id_cte, double p_id_emitente, double p_codigo_empresa)
{
    abreRetorno(p_id_cte, p_id_emitente, p_codigo_empresa);
    // A row in the list means that the CT-e exists and is opened for change. Otherwise a new one
    // is started, and MainTableAfterInsert gives it the id still held in v_id_cte_retorno.
    if (!MainTable->IsEmpty())
        B_Altera->Click();
    else
        B_Novo->Click();
}

void TF_Cte::setarSubstituto(double p_id_cte, double p_id_emitente, double p_codigo_empresa,
                             double p_idCteSubstituido, const QString& chaveAcesso)
{
    abreRetorno(p_id_cte, p_id_emitente, p_codigo_empresa);
    v_origem = QStringLiteral("S");
    // The flag, the key and the replaced id must be set before B_Novo is clicked, because
    // MainTableAfterInsert reads them while the row is being created.
    emProcessoSubstituicao = true;
    chaveAcessoReferenciada = chaveAcesso;
    idCteSubstituido = p_idCteSubstituido;
    B_Novo->Click();
}

// The company query is reopened before the selection so that it holds current rows, and the issuer
// is read last because it depends on the company selected.
void TF_Cte::setCodigoEmpresa(double p_codigo_empresa)
{
    v_codigo_empresa_cte_retorno = p_codigo_empresa;
    Q_Empresa->Close();
    Q_Empresa->Open();
    selecionaEmpresa(qint64(p_codigo_empresa));
    leEmitenteDaEmpresa();
}

// Draws from the same sequence as a new CT-e does, so an id handed out here is not given again to
// a row created in the list.
double TF_Cte::gerarIdCTeRetorno()
{
    return double(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.sq_cte")));
}

// Copies a registered party into the CT-e's own columns. Code 0 clears them all, while an unknown
// code shows the message and leaves the previous party's data in place.
void TF_Cte::setarDadosParte(const QString& parte, qint64 codigoEntidade, const QString& naoLocalizado)
{
    const auto campo = [&](const char* coluna) -> db::Field& {
        return MainTable->FieldByName(parte + u'_' + QLatin1String(coluna));
    };
    if (codigoEntidade == 0) {
        for (const auto& [coluna, saida] : kColunasParte)
            campo(coluna).Clear();
        return;
    }
    const QVariant idEntidade = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                                QStringLiteral("CODIGO_ENTIDADE"), QString(), codigoEntidade);
    if (idEntidade.isNull()) {
        ui::MessageDlg(naoLocalizado, ui::mtWarning, ui::mbOK);
        return;
    }
    db::Query procedimento(BaseDados(), kBuscaDadosEntidade);
    // The entity id and the address type are the inputs given; the other parameters are filled by
    // the procedure and read back by name after exec.
    procedimento.bind(QStringLiteral("p_idEntidade"), idEntidade);
    procedimento.bind(QStringLiteral("p_tipo_endereco"), qint64(0));
    procedimento.exec();
    for (const auto& [coluna, saida] : kColunasParte)
        campo(coluna).SetValue(valorDaParte(QLatin1String(coluna), procedimento.boundValue(QLatin1String(saida))));
}

void TF_Cte::btnImportarXMLClick(QObject*)
{
    const auto importacao = ServicoTela<TelaCteImportarArquivoXML>::Cria(nullptr);
    importacao->v_codigo_empresa = double(codigoEmpresa());
    importacao->ShowModal();
    // The CT-e just imported is listed alone, as one just saved is: its date and issuer are
    // seldom those of the list's filter. The next search goes back to the filter.
    v_id_cte_retorno = importacao->v_id_cte_importado;
    // The id must go back to 0 even when reloading fails; left set, it would be given to the next
    // new CT-e by MainTableAfterInsert.
    try {
        reabreLista();
    } catch (...) {
        v_id_cte_retorno = 0;
        throw;
    }
    v_id_cte_retorno = 0;
}

// The prefix chooses the target columns, RECEBEDOR_CNPJ, RECEBEDOR_UF and so on, so it has to
// match their names exactly.
void TF_Cte::setarDadosRecebedor(qint64 p_codigo_entidade)
{
    setarDadosParte(QStringLiteral("RECEBEDOR"), p_codigo_entidade,
                    QStringLiteral("Atenção! Recebedor não localizado com o código informado! Verifique"));
}

void TF_Cte::setarDadosExpedidor(qint64 p_codigo_entidade)
{
    setarDadosParte(QStringLiteral("EXPEDIDOR"), p_codigo_entidade,
                    QStringLiteral("Atenção! expedidor não localizado com o código informado! Verifique"));
}

} // namespace zorva
