// The console's rules on its list MainTable, the one dataset through which a CT-e row is created
// and written: the defaults of a new CT-e, the checks and completions of every save, and the
// delete rule. A post runs inside the record editor's save transaction, so a refusal here (a
// silent abort after its message) stops the whole save.
#include "U_Cte.h"

#include "U_CteApoio.h"
#include "CteDetalhe/U_CteDetalhe.h"

#include "shell/U_CEP.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

const QString kTituloCte = QStringLiteral("Conhecimento de Transporte Eletronico - CT-e");

using ValoresColunas = std::vector<std::pair<const char*, QVariant>>;

// Ends a rule that has failed: the message is shown first because the Abort thrown after it
// carries no text. The function never returns, so a caller needs no return of its own after the
// call.
[[noreturn]] void recusa(const QString& mensagem, ui::TMsgDlgType tipo = ui::mtWarning)
{
    ui::MessageDlg(mensagem, tipo, ui::mbOK);
    throw ui::Abort();
}

// Looks the column up by name on each call. A const dataset still yields a writable field, so
// const on a parameter here does not mean that the row's values stay untouched.
db::Field& coluna(const db::Dataset& cte, const char* nome)
{
    return cte.FieldByName(QLatin1String(nome));
}

// Null and blanks count as empty, but 0 does not. The required columns FORMA_PAGAMENTO,
// TIPO_SERVICO and TIPO_CTE depend on this, since a new CT-e starts with 0 in each of them.
bool vazio(const db::Field& campo)
{
    return campo.IsNull() || campo.AsString().trimmed().isEmpty();
}

// For id columns, where 0 stands for no record just as null does. The emptiness test goes first,
// so the number is read only from a field that holds something.
bool vazioOuZero(const db::Field& campo)
{
    return vazio(campo) || campo.AsFloat() == 0;
}

// A post that changes nothing the database keeps, but the list's own mark.
bool soMarcaMudou(const db::Dataset& cte)
{
    // An insert is never a mere mark, so a new CT-e goes through every rule.
    if (cte.State() != db::DatasetState::Edit)
        return false;
    // Stays false when no field differs at all. A post without any change is therefore not treated
    // as a mark and still runs the full set of rules.
    bool marca = false;
    for (int i = 0; i < cte.FieldCount(); ++i) {
        const db::Field& campo = cte.Fields(i);
        if (campo.Kind() != db::FieldKind::Data || campo.Value() == campo.OldValue())
            continue;
        // One changed column that the database keeps is enough: with the mark and SERIE both
        // changed the answer is false, whichever comes first in the field order.
        if (!campo.LocalOnly())
            return false;
        marca = true;
    }
    return marca;
}

// Checked from top to bottom, and the first empty column stops the save with its message, so the
// order here is the order in which the user is asked. The texts are UTF-8 bytes and must pass
// through fromUtf8 before they are shown.
const std::pair<const char*, const char*> kObrigatorias[] = {
    {"EMITENTE_ID_ENTIDADE", "Por favor informe a Entidade Emitente do CT-e!"},
    {"EMITENTE_CEP", "Por favor informe o CEP do Emitente!"},
    {"SERIE", "Por favor informe a Série na Aba \"Dados - Geral\"!"},
    {"MODAL", "Por favor informe a Modalidade na Aba \"Dados - Geral\"!"},
    {"FORMA_PAGAMENTO", "Por favor informe a Forma de Pagamento na Aba \"Dados - Geral\"!"},
    {"NUMERO_DOCUMENTO", "Por favor informe o Número na Aba \"Dados - Geral\"!"},
    {"TIPO_SERVICO", "Por favor informe o Tipo do Serviço na Aba \"Dados - Geral\"!"},
    {"DATA_EMISSAO", "Por favor informe a Data de Emissão na Aba \"Dados - Geral\"!"},
    {"TIPO_CTE", "Por favor informe a Finalidade de Emissão na Aba \"Dados - Geral\"!"},
};

// The id column of each party and the role name that goes into the refusal of
// exigeEntidadesAtivas. A party left empty or 0 is skipped there, so a row here does not make the
// party required.
const std::pair<const char*, const char*> kEntidadesAtivas[] = {
    {"EMITENTE_ID_ENTIDADE", "Emitente"},   {"REMETENTE_ID_ENTIDADE", "Remetente"},
    {"DESTINATARIO_ID_ENTIDADE", "Destinatário"}, {"EXPEDIDOR_ID_ENTIDADE", "Expedidor"},
    {"RECEBEDOR_ID_ENTIDADE", "Recebedor"}, {"TOMADOR_ID_ENTIDADE", "Tomador"},
};

// A party whose address may become a new delivery place: its column prefix, the column of its
// street and the name its failure message gives.
struct ParteLocal {
    const char* prefixo;
    const char* logradouro;
    const char* nome;
};
// The receiver and the sender-out keep their street in ENDERECO, the other three in LOGRADOURO.
// criaLocaisEntrega finds its row by prefix, so each prefix handed to it needs an entry here.
const ParteLocal kPartesLocal[] = {
    {"REMETENTE", "LOGRADOURO", "Remetente"},   {"DESTINATARIO", "LOGRADOURO", "Destinatário"},
    {"TOMADOR", "LOGRADOURO", "Tomador"},       {"RECEBEDOR", "ENDERECO", "Recebedor"},
    {"EXPEDIDOR", "ENDERECO", "Expedidor"},
};

// SEQUENCIAL appears twice: the number drawn from the sequence is both the key of the place and
// its CODIGO_LOCAL.
const QString kInsereLocalEntrega = QStringLiteral(
    "INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_LOCAL, CEP, ENDERECO, NUMERO, BAIRRO,\n"
    "                                     CIDADE, UF, CODIGO_CLIENTE, CODIGO_CIDADE)\n"
    "VALUES (:SEQUENCIAL, :SEQUENCIAL, :CEP, :ENDERECO, :NUMERO, :BAIRRO, :CIDADE, :UF, :CODIGO_CLIENTE,\n"
    "        :CODIGO_CIDADE)");

// Another CT-e has the number: stored with it, or holding its reservation (a number handed out
// before its CT-e exists, as the copy does, is reserved without a CT-e).
const QString kNumeroRepetido = QStringLiteral(
    "SELECT COUNT(*) FROM (\n"
    " SELECT 1 FROM ZORVA_FIS.CTE\n"
    "  WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie\n"
    "    AND NUMERO_DOCUMENTO = :numero AND ID_CTE <> :id_cte\n"
    " UNION ALL\n"
    " SELECT 1 FROM ZORVA_FIS.CTE_NUMERO_RESERVADO\n"
    "  WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie\n"
    "    AND NUMERO_DOCUMENTO = :numero AND NVL(ID_CTE, -1) <> :id_cte)");

// Every row that belongs to one CT-e, grandchildren before their parents; the title links only
// (a receivable title is the receivables' own and is deleted there).
const QString kExcluiFilhosCte[] = {
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE WHERE ID_CTE_COMPLEMENTO IN\n"
                   "  (SELECT ID_CTE_COMPLEMENTO FROM ZORVA_FIS.CTE_COMPLEMENTO WHERE ID_CTE = :id_cte)"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE WHERE ID_CTE_PAGAMENTO_FRETE IN\n"
                   "  (SELECT ID_CTE_PAGAMENTO_FRETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE WHERE ID_CTE = :id_cte)"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO WHERE ID_CTE_PAGAMENTO_FRETE IN\n"
                   "  (SELECT ID_CTE_PAGAMENTO_FRETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE WHERE ID_CTE = :id_cte)"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_COMPLEMENTO WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_CARGA WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_VALE_PEDAGIO WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCANTERIOR WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_MOTORISTA WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_VEN.CONTA_CORRENTE_ENTIDADE WHERE ID_CTE = :id_cte"),
    QStringLiteral("DELETE FROM ZORVA_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id_cte"),
};

// The carrier's out-of-state series: the company's own series of the carrier when it has one,
// else the carrier's.
const QString kSerieForaEstado = QStringLiteral(
    "SELECT T.SERIE_TRANSPORTE_FORA_ESTADO SERIE, T.UTILIZA_SERIE_TRAN_FORA_ESTADO UTILIZA\n"
    "  FROM ZORVA_VEN.TRANSPORTADORA T\n"
    " WHERE T.ID_ENTIDADE = :id_entidade\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.TRANSPORTADORA_CTE TC\n"
    "                    WHERE TC.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA\n"
    "                      AND TC.CODIGO_EMPRESA = :empresa AND TC.SERIE_TRANSPORTE_FORA_ESTADO IS NOT NULL)\n"
    "UNION ALL\n"
    "SELECT TC.SERIE_TRANSPORTE_FORA_ESTADO, T.UTILIZA_SERIE_TRAN_FORA_ESTADO\n"
    "  FROM ZORVA_VEN.TRANSPORTADORA T\n"
    "  JOIN ZORVA_VEN.TRANSPORTADORA_CTE TC ON TC.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA\n"
    " WHERE T.ID_ENTIDADE = :id_entidade AND TC.CODIGO_EMPRESA = :empresa\n"
    "   AND TC.SERIE_TRANSPORTE_FORA_ESTADO IS NOT NULL");

// COUNT gives one row even when nothing matches, so there is a value to compare. A null id equals
// no row in SQL and yields false.
bool localEntregaExiste(const QVariant& id)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :id"),
                             {{QStringLiteral("id"), id}})
               .toLongLong()
           > 0;
}

// The first state column that is filled.
QString primeiraUf(const db::Dataset& cte, std::initializer_list<const char*> colunas)
{
    // The order of the list is the priority. With CIDADE_INICIO_PRESTACAO_UF empty and
    // EXPEDIDOR_UF = "MG" the result is "MG", and REMETENTE_UF is not looked at. When all are
    // empty the result is an empty string.
    for (const char* nome : colunas)
        if (!vazio(coluna(cte, nome)))
            return coluna(cte, nome).AsString();
    return {};
}

} // namespace

// Null when there is no editor form or it is of another class. The rules also run without the
// editor, so each caller tests the result before using it.
TF_CteDetalhe* TF_Cte::editorDetalhe() const
{
    return dynamic_cast<TF_CteDetalhe*>(F_CteDetalhe.get());
}

void TF_Cte::criaRegras()
{
    // The prepared insert that novoLocalEntrega fills and runs; it has to exist before the first
    // post that creates a delivery place.
    QryLocalEntrega = CriaConsultaTela(this, QStringLiteral("QryLocalEntrega"), kInsereLocalEntrega);
    MainTable->AfterInsert = [this](db::Dataset& ds) { MainTableAfterInsert(ds); };
    MainTable->BeforePost = [this](db::Dataset& ds) { MainTableBeforePost(ds); };
    MainTable->BeforeDelete = [this](db::Dataset& ds) { MainTableBeforeDelete(ds); };
    // The editor gets these two routines as callbacks so that it runs the same checks as the save.
    // They are set only if the editor exists at this moment, and they hold this console's pointer,
    // so they must not be called once the console is gone.
    if (TF_CteDetalhe* editor = editorDetalhe()) {
        editor->validaEmpresaEmitente = [this] { return validaEmpresaEmitente(); };
        editor->atualizaSerieNumeroCTeForaEstado = [this] { atualizaSerieNumeroCTeForaEstado(); };
    }
}

// Reads the parameter of the company now selected. A null result means that no environment is set
// for it, and both callers then cancel the row and abort.
QVariant TF_Cte::ambienteCte() const
{
    return BuscaValorCampo(QStringLiteral("ZORVA_NFE.PARAMETROS"), QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE"),
                           QStringLiteral("CODIGO_EMPRESA"), QString(), codigoEmpresa());
}

// ---- A new CT-e ----

void TF_Cte::MainTableAfterInsert(db::Dataset& DataSet)
{
    const qint64 empresa = codigoEmpresa();
    const QString versaoModal = BuscaValorCampo(QStringLiteral("ZORVA_NFE.PARAMETROS"), QStringLiteral("VERSAO_CTE_MODAL"),
                                                QStringLiteral("CODIGO_EMPRESA"), QString(), empresa)
                                    .toString();
    // A caller that opened the console for a given CT-e already knows its id, so the new row must
    // take that one; otherwise the next sequence value is drawn. While v_id_cte_retorno is not 0,
    // each insert takes that same id.
    const QVariant id = v_id_cte_retorno != 0 ? QVariant(qint64(v_id_cte_retorno))
                                              : QVariant(ProximoValorSequencia(QStringLiteral("zorva_fis.sq_cte")));
    // The day only: the server's date as text, stored from that text.
    const QDateTime emissao(DataHoraServidor().date(), QTime(0, 0));
    // Column and value pairs, written by name below. FORMA_EMISSAO and SITUACAO have their
    // description columns filled here as well, so a changed default needs its text changed with
    // it.
    const ValoresColunas padroes = {
        {"ID_CTE", id}, {"CODIGO_EMPRESA", empresa}, {"FORMA_PAGAMENTO", 0}, {"TIPO_SERVICO", 0},
        {"FORMA_EMISSAO", 1}, {"TIPO_CTE", 0}, {"MODAL", QStringLiteral("01")}, {"TIPO_IMPRESSAO", 1},
        {"PROCESSO_EMISSAO_CTE", 0}, {"MODELO_DOCUMENTO_FISCAL", 57}, {"DATA_EMISSAO", emissao},
        {"SITUACAO", QStringLiteral("D")}, {"ICMS_VALOR", 0}, {"ICMS_BASE_CALCULO", 0}, {"ICMS_ALIQUOTA", 0},
        {"VALOR_TOTAL_CARGA", 0}, {"TOMADOR_PAPEL", 0}, {"REMETENTE_TIPO_ENDERECO", 0},
        {"DESTINATARIO_TIPO_ENDERECO", 0}, {"RECEBEDOR_TIPO_ENDERECO", 0}, {"TOMADOR_TIPO_ENDERECO", 0},
        {"EXPEDIDOR_TIPO_ENDERECO", 0}, {"RETIRADA_DIFERENTE", 0}, {"ICMS_SIMPLES_NACIONAL", 0},
        {"USUARIO_CRIACAO", UsuarioBanco()}, {"CTESUB_CONTRIBUINTE", 1}, {"CTESUB_CHV_CTE_EMITIDO_TOMADOR", 1},
        {"CTESUB_NAO_CONTRIBUINTE", 0}, {"MRODO_LOTACAO", 0}, {"REMETENTE_MODELO_DOCUMENTO", 55},
        {"PROCESSO_EMISSAO_CTE_VERSAO", QStringLiteral("1.0")}, {"VERSAO_MODAL", versaoModal},
        {"FORMA_EMISSAO_DESC", QStringLiteral("Normal")}, {"SITUACAO_DESCRICAO", QStringLiteral("Digitação")},
        {"DATA_SAIDA", emissao}, {"DATA_PRESTACAO_SERVICO", emissao}, {"DESATIVAR_VALIDACAO_CND_REMET", 0},
        {"DESATIVAR_VALIDACAO_CND_DEST", 0}, {"ORIGEM", QStringLiteral("M")},
        {"FORMA_CALCULO_DIFAL", QStringLiteral("U")}, {"TIPO_AMBIENTE", ambienteCte()},
    };
    for (const auto& [nome, valor] : padroes)
        coluna(DataSet, nome).SetValue(valor);
    // The environment came from ambienteCte just above, so null means that the parameter is not
    // set. The new row is cancelled before the abort; otherwise the list would be left in insert
    // state on a CT-e that cannot be saved.
    if (coluna(DataSet, "TIPO_AMBIENTE").IsNull()) {
        ui::MessageDlg(QStringLiteral("Atenção! Não foi possível obter a Identificação Ambiente de Transmissão do CTe! "
                                      "Verifique nos parâmetros de NFe/CTe."),
                       ui::mtWarning, ui::mbOK);
        DataSet.Cancel();
        throw ui::Abort();
    }
    if (!emProcessoSubstituicao)
        return;
    // Written after the defaults because it overrides them: TIPO_CTE goes from 0 to 3. The key of
    // the replaced CT-e goes into three columns and its id into ID_CTE_SUBSTITUIDO.
    const ValoresColunas substituto = {
        {"TIPO_CTE", 3}, {"CHAVE_ACESSO_REFERENCIADO", chaveAcessoReferenciada},
        {"ID_CTE_SUBSTITUIDO", qint64(idCteSubstituido)}, {"CTESUB_CH_ACESSO_CTE_ORIGINAL", chaveAcessoReferenciada},
        {"ORIGEM", QStringLiteral("M")}, {"CTESUB_CH_ACESSO_CTE", chaveAcessoReferenciada},
    };
    for (const auto& [nome, valor] : substituto)
        coluna(DataSet, nome).SetValue(valor);
}

// ---- Every save ----

void TF_Cte::MainTableBeforePost(db::Dataset& DataSet)
{
    // A post that only ticks the row in the list leaves here, before the permission check, the
    // renumbering and the queries below.
    if (soMarcaMudou(DataSet))
        return;
    // Comes before the first column is written, so a user without the permission leaves the row as
    // it was.
    VerificaPermissaoFaturarCTe();
    // CTESUB_TOMADOR_ICMS is derived on each save from CTESUB_CONTRIBUINTE, so a value set in it
    // by other means does not last.
    coluna(DataSet, "CTESUB_TOMADOR_ICMS").SetAsInteger(coluna(DataSet, "CTESUB_CONTRIBUINTE").AsInteger());
    // The check has already shown its own message when it returns false, so the abort is thrown
    // directly; recusa would show a second one.
    if (!validaEmpresaEmitente())
        throw ui::Abort();
    for (const auto& [nome, mensagem] : kObrigatorias)
        if (vazio(coluna(DataSet, nome)))
            recusa(QString::fromUtf8(mensagem));
    // The COFINS base follows the PIS base on every save, whatever was in the COFINS column
    // before.
    coluna(DataSet, "BASE_CALCULO_COFINS").SetValue(coluna(DataSet, "BASE_CALCULO_PIS").Value());
    // Runs after the required columns are checked, because its query compares the issuer, the
    // series and the number.
    renumeraSeRepetido(DataSet);

    // Read again on each save and written over the stored value, so a CT-e typed before the
    // company's parameter changed is saved with the current environment.
    const QVariant ambiente = ambienteCte();
    coluna(DataSet, "TIPO_AMBIENTE").SetValue(ambiente);
    // Unlike the refusals above, which leave the row in edit, this one cancels it, and the typed
    // changes are dropped with it.
    if (ambiente.isNull()) {
        ui::MessageDlg(QStringLiteral("Atenção! Não foi possível obeter a Identificação Ambiente de Transmissão do CTe! "
                                      "Verifique nos parâmetros de NFe/CTe"),
                       ui::mtWarning, ui::mbOK);
        DataSet.Cancel();
        throw ui::Abort();
    }
    // CFOP is not among the required columns: an empty one is accepted and only a filled one is
    // checked.
    if (!vazio(coluna(DataSet, "CFOP")))
        validarCFOP(coluna(DataSet, "CFOP").AsString());

    TF_CteDetalhe* editor = editorDetalhe();
    // These places are inserted before the checks on the receiver and the sender-out. If one of
    // those refuses, the inserts go with the save's transaction while the row may keep their ids,
    // which is why criaLocaisEntrega looks each id up again on the next try.
    criaLocaisEntrega(DataSet, {"REMETENTE", "DESTINATARIO", "TOMADOR"});
    // The receiver must be present before its own delivery place is built. Without the editor
    // there is no field to focus, and null is passed.
    exigeParte(DataSet, "RECEBEDOR_CODIGO_ENTIDADE", 2,
               QStringLiteral("ATENÇÃO! É necessário informar o Recebedor, por favor verifique."),
               editor ? editor->edtRecebedorEntidade : nullptr);
    criaLocaisEntrega(DataSet, {"RECEBEDOR"});
    exigeParte(DataSet, "EXPEDIDOR_CODIGO_ENTIDADE", 1,
               QStringLiteral("ATENÇÃO! É necessário informar o Expedidor, por favor verifique."),
               editor ? editor->edtExpedidorEntidade : nullptr);
    criaLocaisEntrega(DataSet, {"EXPEDIDOR"});
    // Writes 1 when the option is checked; when it is not, the column keeps the value it had.
    if (editor && editor->rdbInfNfeCteTomador->isChecked())
        coluna(DataSet, "CTESUB_INF_NFE_CTE_TOMADOR").SetAsInteger(1);

    // Equal values pass, as do the defaults of a new CT-e, which give both columns the same day.
    // Emission on the 10th with service on the 9th is refused, but only when ORIGEM is "M".
    if (coluna(DataSet, "DATA_EMISSAO").AsDateTime() > coluna(DataSet, "DATA_PRESTACAO_SERVICO").AsDateTime()
        && coluna(DataSet, "ORIGEM").AsString() == QLatin1String("M"))
        recusa(QStringLiteral("O Campo Prestação Serviço não pode ser Menor que a Data Emissão!"));
    // May replace number, series and ESPECIE together, so it comes after the check for a repeated
    // number, which works on the series typed.
    atualizaSerieNumeroCTeForaEstado();
    exigeEntidadesAtivas(DataSet);
    gravaDocumentosAnteriores();
    travaValorCargaSegurado(DataSet);
}

// Gives the CT-e a new number when another one holds it, with no message from here. The query
// leaves out the CT-e's own id, so saving it again, or using the number it reserved itself, does
// not count as a repetition.
void TF_Cte::renumeraSeRepetido(db::Dataset& cte)
{
    TF_CteDetalhe* editor = editorDetalhe();
    // The generator belongs to the editor, so without it the number stays as typed.
    if (!editor)
        return;
    const auto valor = [&cte](const char* nome) { return coluna(cte, nome).Value(); };
    const qint64 repetidos
        = db::Query::scalar(BaseDados(), kNumeroRepetido,
                            {{QStringLiteral("emitente"), valor("EMITENTE_ID_ENTIDADE")},
                             {QStringLiteral("serie"), valor("SERIE")}, {QStringLiteral("especie"), valor("ESPECIE")},
                             {QStringLiteral("numero"), valor("NUMERO_DOCUMENTO")},
                             {QStringLiteral("id_cte"), valor("ID_CTE")}})
              .toLongLong();
    // The generator receives the CT-e's id along with the issuer, series and ESPECIE, the same key
    // the query compared.
    if (repetidos > 0)
        coluna(cte, "NUMERO_DOCUMENTO")
            .SetValue(editor->GeraNumeroCte(valor("EMITENTE_ID_ENTIDADE"), valor("SERIE"), valor("ESPECIE"), valor("ID_CTE")));
}

// Refuses the save when the party chosen as taker is missing. With TOMADOR_PAPEL = 2 an empty
// receiver code stops it; with 0 the same empty code passes, since neither caller asks for role 0.
void TF_Cte::exigeParte(db::Dataset& cte, const char* codigo, int papel, const QString& mensagem, QWidget* campo)
{
    if (!vazio(coluna(cte, codigo)) || coluna(cte, "TOMADOR_PAPEL").AsInteger() != papel)
        return;
    ui::MessageBox(mensagem, kTituloCte, ui::mbOK, ui::mtInformation);
    // The focus moves after the message is closed, and only if the field does not have it yet. The
    // form is found through the field's window, so a field outside a TForm gets no focus, but the
    // abort still follows.
    if (campo && !campo->hasFocus())
        if (auto* form = qobject_cast<ui::TForm*>(campo->window()))
            FocaControle(*form, campo);
    throw ui::Abort();
}

// For each party whose TIPO_ENDERECO is 1 and that has no existing place, inserts one and keeps
// its id in the row. The parties are independent: one that fails for its address does not keep the
// next from getting its place.
void TF_Cte::criaLocaisEntrega(db::Dataset& cte, std::initializer_list<const char*> partes)
{
    for (const char* prefixo : partes) {
        const auto parte = std::find_if(std::begin(kPartesLocal), std::end(kPartesLocal),
                                        [prefixo](const ParteLocal& p) { return qstrcmp(p.prefixo, prefixo) == 0; });
        // Joins prefix and suffix into the column name: REMETENTE and CEP give REMETENTE_CEP.
        const auto campo = [&](const char* sufixo) -> db::Field& {
            return cte.FieldByName(QLatin1String(prefixo) + u'_' + QLatin1String(sufixo));
        };
        db::Field& idLocal = campo("ID_LOCAL_ENTREGA");
        // A place that a failed save created went with that save: the retry creates it again
        // instead of storing a CT-e that points at nothing.
        if (campo("TIPO_ENDERECO").AsInteger() != 1 || (!vazioOuZero(idLocal) && localEntregaExiste(idLocal.Value())))
            continue;
        // The handlers split failures by what they cost. An Abort or a general error costs this
        // place only; a DbError goes up and ends the save. The specific types have to stand before
        // std::exception, which would catch those derived from it.
        try {
            idLocal.SetValue(novoLocalEntrega(campo("ID_ENTIDADE").AsFloat(), int(idLocal.AsInteger()),
                                              campo("CEP").AsString(), campo(parte->logradouro).AsString(),
                                              campo("NUMERO").AsString(), campo("BAIRRO").AsString(),
                                              campo("CIDADE").AsString(), campo("UF").AsString()));
        } catch (const ui::Abort&) {
            // The CEP lookup has said why; the save goes on without the place.
            idLocal.Clear();
        } catch (const db::DbError&) {
            // A database failure fails the save as a whole: nothing of it is stored.
            throw;
        } catch (const std::exception&) {
            // Reached, for example, when the CEP has no city. The id is cleared so that the CT-e
            // does not keep pointing at a place that does not exist, and the save goes on after
            // the message.
            idLocal.Clear();
            ui::MessageBox(QStringLiteral("Não foi possivel cadastrar o novo endereço de entrega do %1. Segue abaixo o "
                                          "erro retornado:\r%2")
                               .arg(QString::fromUtf8(parte->nome), ui::exceptionMessage(std::current_exception())),
                           kTituloCte, ui::mbOK, ui::mtInformation);
        }
    }
}

// Inserts a new place under a fresh number and returns that number, which the caller stores in
// ID_LOCAL_ENTREGA; an existing place is not updated. Failures are thrown, and criaLocaisEntrega
// decides what each one means.
QVariant TF_Cte::novoLocalEntrega(double idEntidade, int, const QString& cep, const QString& endereco,
                                  const QString& numero, const QString& bairro, const QString& cidade, const QString& uf)
{
    // Without a CEP there is no city to look up: the null result empties the party's place id, and
    // no message is given.
    if (cep.isEmpty())
        return {};
    // Uses the CEP form that is already there, or else one of its own that is freed when this
    // method ends, also when the lookup throws.
    std::unique_ptr<TF_CEP> proprio;
    if (!F_CEP)
        proprio = std::make_unique<TF_CEP>();
    const TEnderecoCEP achado = pesquisaCEP(F_CEP ? *F_CEP : *proprio, cep);
    // Thrown before the sequence is touched, so a CEP without a city uses up no number. The text
    // reaches the user through the message in criaLocaisEntrega.
    if (achado.id_cidade <= 0)
        throw std::runtime_error("Não foi encontrada nenhuma cidade cadastrada com o cep informado.");
    const qint64 sequencial = ProximoValorSequencia(QStringLiteral("zorva_fin.sq_local_entrega"));
    QryLocalEntrega->Close();
    // The address texts, the state and the city name are those of the CT-e; the lookup supplies
    // only the city code.
    const ParametrosConsulta valores = {
        {QStringLiteral("SEQUENCIAL"), sequencial}, {QStringLiteral("CEP"), cep},
        {QStringLiteral("ENDERECO"), endereco},     {QStringLiteral("NUMERO"), numero},
        {QStringLiteral("BAIRRO"), bairro},         {QStringLiteral("CIDADE"), cidade},
        {QStringLiteral("UF"), uf},                 {QStringLiteral("CODIGO_CLIENTE"), qint64(idEntidade)},
        {QStringLiteral("CODIGO_CIDADE"), qint64(achado.id_cidade)},
    };
    for (const auto& [nome, valor] : valores)
        QryLocalEntrega->ParamByName(nome).SetValue(valor);
    // No commit of its own: outside a save the insert is final at once, and inside one the place
    // goes with the save's transaction, which a commit here would end under the record editor.
    QryLocalEntrega->ExecSQL();
    return sequencial;
}

// Stops at the first party whose EntidadeAtiva is 0, so with two inactive ones the second is
// reported only after the first is solved.
void TF_Cte::exigeEntidadesAtivas(db::Dataset& cte)
{
    for (const auto& [nome, papel] : kEntidadesAtivas) {
        const db::Field& id = coluna(cte, nome);
        if (vazioOuZero(id) || EntidadeAtiva(id.AsInteger()) != 0)
            continue;
        recusa(QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")
                   .arg(QString::fromUtf8(papel)),
               ui::mtError);
    }
}

// Saves a previous-document row still open in the editor, so it is not left behind when the CT-e
// is stored. A dataset not being edited is left alone.
void TF_Cte::gravaDocumentosAnteriores()
{
    TF_CteDetalhe* editor = editorDetalhe();
    if (!editor || !db::IsEditState(editor->Q_documentoAnterior->State()))
        return;
    // Post comes first: it moves the open row into the pending updates, which ApplyUpdates then
    // sends.
    editor->Q_documentoAnterior->Post();
    if (editor->Q_documentoAnterior->UpdatesPending())
        editor->Q_documentoAnterior->ApplyUpdates();
}

// Keeps the cargo value fixed once an authorized insurance with RESPONSAVEL_SEGURO = 4 exists for
// the CT-e.
void TF_Cte::travaValorCargaSegurado(db::Dataset& cte)
{
    const db::Field& valor = coluna(cte, "VALOR_TOTAL_CARGA");
    // An old value of null converts to 0, so going from null to 0 is no change and costs no query.
    // From 1000 to 1200 is a change, and the insurance rows are then counted.
    if (cte.State() != db::DatasetState::Edit || valor.OldValue().toDouble() == valor.AsFloat())
        return;
    const qint64 autorizados = db::Query::scalar(BaseDados(),
                                                 QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = "
                                                                ":id_cte AND AUTORIZADO = 1 AND RESPONSAVEL_SEGURO = 4"),
                                                 {{QStringLiteral("id_cte"), coluna(cte, "ID_CTE").Value()}})
                                   .toLongLong();
    if (autorizados > 0)
        recusa(QStringLiteral("Atenção! Não é permitido alterar o valor da carga com o seguro autorizado! "), ui::mtError);
}

// ---- The routines of the save that the editor runs too ----

bool TF_Cte::validaEmpresaEmitente()
{
    // Only a new CT-e is checked; one already stored keeps its issuer without this test. The
    // method returns false after its message instead of aborting, so each caller chooses how to
    // stop.
    if (MainTable->State() != db::DatasetState::Insert)
        return true;
    const auto empresas = AbreConsultaParametros(
        QStringLiteral("SELECT CODIGO_EMPRESA FROM ZORVA_FIS.EMPRESA WHERE CGC = :cgc"),
        {{QStringLiteral("cgc"), coluna(*MainTable, "EMITENTE_CNPJ").Value()}});
    // Refuses only when exactly one company has the issuer's CNPJ and it is not the selected one.
    // No match, or several, cannot name a company and passes: one match on company 3 with 5
    // selected gives false.
    if (empresas->RecordCount() != 1 || empresas->Fields(0).AsInteger() == dblEmpresa->KeyValue().toLongLong())
        return true;
    ui::MessageDlg(QStringLiteral("Operação não permitida! Empresa relacionada ao Emitente diferente da empresa "
                                  "selecionada!"),
                   ui::mtWarning, ui::mbOK);
    return false;
}

void TF_Cte::validarCFOP(const QString& cfop)
{
    const db::Dataset& cte = *MainTable;
    // A CT-e in state "A" is not checked against the CFOP table again.
    if (coluna(cte, "SITUACAO").AsString() == QLatin1String("A"))
        return;
    const auto natureza = AbreConsultaParametros(
        QStringLiteral("SELECT TIPO_NATUREZA, NOME FROM ZORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = :cfop"),
        {{QStringLiteral("cfop"), cfop}});
    const QString tipo = natureza->IsEmpty() ? QString() : natureza->FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString();
    const QString inicio = coluna(cte, "CIDADE_INICIO_PRESTACAO_UF").AsString();
    const QString fim = coluna(cte, "CIDADE_FINAL_PRESTACAO_UF").AsString();
    const bool exterior = fim == QLatin1String("EX");
    QString erro;
    // The first test that fails gives the message. SP to SP needs type DE, SP to EX needs EI and
    // SP to MG needs FE. Equal states are tested first, so two empty ones also ask for DE, and
    // only the final state decides on EX.
    if (natureza->IsEmpty())
        erro = QStringLiteral("CFOP não encontrado!");
    else if (inicio == fim && tipo != QLatin1String("DE"))
        erro = QStringLiteral("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!");
    else if (exterior && tipo != QLatin1String("EI"))
        erro = QStringLiteral("Não pode utilizar esta CFOP, pois não é Exportação/Importação!");
    else if (inicio != fim && !exterior && tipo != QLatin1String("FE"))
        erro = QStringLiteral("Não pode utilizar esta CFOP, pois não é Fora do Estado!");
    if (erro.isEmpty())
        return;
    // The list is not reloaded: that would move the editor to another row and lose what was typed.
    // The save stops and the editor keeps the same CT-e, every typed value with it.
    ui::MessageDlg(erro, ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

void TF_Cte::atualizaSerieNumeroCTeForaEstado()
{
    db::Dataset& cte = *MainTable;
    TF_CteDetalhe* editor = editorDetalhe();
    // Without the editor there are neither old and new places to compare nor a number generator,
    // and a CT-e with FECHADO other than 0 keeps its number.
    if (!editor || coluna(cte, "FECHADO").AsInteger() != 0)
        return;
    // The series is reconsidered only when the start or the end of the service has changed in the
    // editor, so an ordinary save does not renumber the CT-e.
    if (editor->oldInicioPrestacaoServico == editor->newInicioPrestacaoServico
        && editor->oldFinalPrestacaoServico == editor->newFinalPrestacaoServico)
        return;
    const auto transportadora = AbreConsultaParametros(
        kSerieForaEstado, {{QStringLiteral("id_entidade"), coluna(cte, "EMITENTE_ID_ENTIDADE").Value()},
                           {QStringLiteral("empresa"), coluna(cte, "CODIGO_EMPRESA").Value()}});
    if (transportadora->IsEmpty() || transportadora->FieldByName(QStringLiteral("UTILIZA")).AsInteger() != 1)
        return;
    const QString ufEmitente = coluna(cte, "EMITENTE_UF").AsString();
    // Both ends must lie outside the issuer's state. With the issuer in SP, MG to RJ goes on to
    // the carrier's series, while SP to RJ or MG to SP stops here. Where a service city has no
    // state, the parties' states stand in for it.
    if (primeiraUf(cte, {"CIDADE_INICIO_PRESTACAO_UF", "EXPEDIDOR_UF", "REMETENTE_UF"}) == ufEmitente
        || primeiraUf(cte, {"CIDADE_FINAL_PRESTACAO_UF", "RECEBEDOR_UF", "DESTINATARIO_UF"}) == ufEmitente)
        return;
    const QVariant serie = transportadora->FieldByName(QStringLiteral("SERIE")).Value();
    const QString especie = QStringLiteral("CTe");
    const double numero = editor->GeraNumeroCte(coluna(cte, "EMITENTE_ID_ENTIDADE").Value(), serie, especie,
                                                coluna(cte, "ID_CTE").Value());
    // When number and series are already these, nothing is written and the row gains no change.
    if (numero == coluna(cte, "NUMERO_DOCUMENTO").AsFloat() && serie.toString() == coluna(cte, "SERIE").AsString())
        return;
    // The editor can also call this outside a save, when the list may not be in edit and its
    // fields must not be written.
    if (!db::IsEditState(cte.State()))
        return;
    // The three columns change together: the number was generated for this series and this ESPECIE
    // and means nothing with the old ones.
    coluna(cte, "NUMERO_DOCUMENTO").SetValue(numero);
    coluna(cte, "SERIE").SetValue(serie);
    coluna(cte, "ESPECIE").SetValue(especie);
}

// ---- Delete ----

void TF_Cte::exigeCteEmDigitacao(const db::Dataset& cte)
{
    // The stored row decides: the list may still show a state the CT-e has left.
    const auto gravado = AbreConsultaParametros(
        QStringLiteral("SELECT SITUACAO, FECHADO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id_cte"),
        {{QStringLiteral("id_cte"), coluna(cte, "ID_CTE").Value()}});
    // Falls back to the list's row when the database has none for this id.
    const db::Dataset& fonte = gravado->IsEmpty() ? cte : *gravado;
    const QString situacao = coluna(fonte, "SITUACAO").AsString().trimmed();
    // An empty state counts as typing, like "D". The CT-e must also not be closed: "D" with
    // FECHADO = 1 is refused.
    const bool digitacao = situacao.isEmpty() || situacao == QLatin1String("D");
    if (digitacao && coluna(fonte, "FECHADO").AsInteger() != 1)
        return;
    recusa(QStringLiteral("Atenção! Operação não permitida. Somente um CTe em digitação, não fechado, pode ser "
                          "excluído."));
}

void TF_Cte::MainTableBeforeDelete(db::Dataset& DataSet)
{
    // Comes before the child deletes, so a refusal leaves every one of those rows in place. The
    // deletes then run in the order of kExcluiFilhosCte, where rows found through a parent go
    // before that parent.
    exigeCteEmDigitacao(DataSet);
    // The record editor deletes the row in its transaction: the child rows go with it or stay with it.
    for (const QString& sql : kExcluiFilhosCte)
        db::Query::run(BaseDados(), sql, {{QStringLiteral("id_cte"), coluna(DataSet, "ID_CTE").Value()}});
}

} // namespace zorva
