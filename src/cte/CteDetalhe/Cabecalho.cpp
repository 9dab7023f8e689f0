// The header of a CT-e: its issuer, its category, and the series, kind and number they give it.
#include "Comum.h"

#include "cte/U_Cte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

namespace {

// ---- Lookups of the header ----

const QString kPesquisaEmitente = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", E.FANTASIA \"Fantasia\"\n"
    "  FROM ZORVA_VEN.V_ENTIDADE E\n"
    "  JOIN ZORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " WHERE T.GERAR_CONHECIMENTO_TRANSPORTE = 1");

const QString kPesquisaCategoria = QStringLiteral(
    "SELECT ID_CATEGORIA_CTE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIS.CATEGORIA_CTE");

// The issuer: an entity that is a carrier issuing CT-es, with its state's and country's codes.
const QString kSqlEmitente = QStringLiteral(
    "SELECT E.ID_ENTIDADE, E.NOME, E.CPF_CNPJ, ZORVA.SO_NUMERO(E.RG_INSCRICAO) INSCRICAO, E.ENDERECO, E.BAIRRO,\n"
    "       E.CIDADE, E.CEP, E.UF, E.NUMERO, ES.CODIGO_ORGAO_SEFAZ, P.DESCRICAO PAIS, P.CODIGO_BACEN,\n"
    "       P.CODIGO_SISCOMEX, T.UTILIZA_SERIE_TRAN_FORA_ESTADO\n"
    "  FROM ZORVA_VEN.ENTIDADE E\n"
    "  JOIN ZORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE AND T.GERAR_CONHECIMENTO_TRANSPORTE = 1\n"
    "  LEFT JOIN ZORVA_MAT.ESTADO ES ON ES.UF = E.UF\n"
    "  LEFT JOIN ZORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS\n"
    " WHERE E.CODIGO_ENTIDADE = :codigo");

// Snapshot columns of the issuer and the column of the issuer query each one takes.
const std::pair<const char*, const char*> kSnapshotEmitente[] = {
    {"EMITENTE_ID_ENTIDADE", "ID_ENTIDADE"},
    {"EMITENTE_RAZAO_SOCIAL", "NOME"},
    {"EMITENTE_CNPJ", "CPF_CNPJ"},
    {"EMITENTE_INSCRICAO_ESTADUAL", "INSCRICAO"},
    {"EMITENTE_LOGRADOURO", "ENDERECO"},
    {"EMITENTE_BAIRRO", "BAIRRO"},
    {"EMITENTE_CIDADE", "CIDADE"},
    {"EMITENTE_CEP", "CEP"},
    {"EMITENTE_UF", "UF"},
    {"EMITENTE_UF_CODIGO_IBGE", "CODIGO_ORGAO_SEFAZ"},
    {"EMITENTE_NUMERO", "NUMERO"},
    {"EMITENTE_PAIS", "PAIS"},
    {"EMITENTE_PAIS_CODIGO_IBGE", "CODIGO_BACEN"},
};

// A row comes back only for a category marked as a manual document, so an empty result is itself
// the answer that sends BuscaSerieEspecie to the carrier's series. NOME joins the id and the
// description, as in "7-Frete", and serves only the messages about an incomplete setup.
const QString kSqlCategoriaManual = QStringLiteral(
    "SELECT ESPECIE, SERIE, ID_CATEGORIA_CTE || '-' || NVL(DESCRICAO, '') NOME\n"
    "  FROM ZORVA_FIS.CATEGORIA_CTE\n"
    " WHERE ID_CATEGORIA_CTE = :categoria AND DOCUMENTO_MANUAL = 1");

// The carrier's series for the CT-e's company when it has one there, else its own.
const QString kSqlSerieTransportadora = QStringLiteral(
    "SELECT NVL(TC.SERIE_TRANSPORTE, T.SERIE_TRANSPORTE) SERIE,\n"
    "       T.SEQUENCIAL_TRANSPORTADORA || '-' || NVL(T.RAZAO_SOCIAL, '') NOME\n"
    "  FROM ZORVA_VEN.TRANSPORTADORA T\n"
    "  LEFT JOIN ZORVA_VEN.TRANSPORTADORA_CTE TC\n"
    "         ON TC.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA\n"
    "        AND TC.CODIGO_EMPRESA = :empresa AND TC.SERIE_TRANSPORTE IS NOT NULL\n"
    " WHERE T.ID_ENTIDADE = :entidade");

} // namespace

// ---- Issuer, category, series and number ----

void TF_CteDetalhe::btnPesquisaEntidadeClick(QObject*)
{
    // The button can still be reached while the field is locked, so the lock is tested here too,
    // before the search can write a code.
    if (edtEmitente->ReadOnly())
        return;
    SQL = kPesquisaEmitente;
    Console().btnPesquisa(SQL, edtEmitente, true);
}

// The snapshot and the number are brought up to date first, so the optional company check sees the
// new issuer. When that check refuses, the code is emptied and the focus goes back to the field.
// The category exit and the default issuer also come through here, relying on it to renumber the
// CT-e.
void TF_CteDetalhe::edtEmitenteExit(QObject*)
{
    if (vazio(campo("EMITENTE_CODIGO_ENTIDADE")))
        return;
    OnExitEmitente(edtEmitente);
    if (!validaEmpresaEmitente || validaEmpresaEmitente())
        return;
    campo("EMITENTE_CODIGO_ENTIDADE").Clear();
    focaSePuder(edtEmitente);
}

// Copies the issuer into the CT-e, refuses an inactive one, then decides whether the CT-e needs
// another series and number. The edit passed in only tells whether a code was typed; the code
// itself is read from EMITENTE_CODIGO_ENTIDADE.
void TF_CteDetalhe::OnExitEmitente(ui::TDBEdit* DBEditEmitente)
{
    if (!DBEditEmitente->Field() || vazio(*DBEditEmitente->Field()))
        return;
    const auto emitente
        = AbreConsultaParametros(kSqlEmitente, {{QStringLiteral("codigo"), campo("EMITENTE_CODIGO_ENTIDADE").Value()}});
    const bool achou = !emitente->IsEmpty();
    // When the code finds no issuing carrier every snapshot column becomes null, so the data of
    // the previous issuer never stays beside a code it does not belong to.
    for (const auto& [coluna, origem] : kSnapshotEmitente)
        campo(coluna).SetValue(achou ? emitente->FieldByName(QLatin1String(origem)).Value() : QVariant());
    if (achou && EntidadeAtiva(emitente->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger()) == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro "
                                      "de Entidades! "),
                       ui::mtError, ui::mbOK);
        // The abort comes before any numbering, so an inactive issuer never reserves a number.
        throw ui::Abort();
    }
    const bool foraEstado
        = achou && numeroOuZero(emitente->FieldByName(QStringLiteral("UTILIZA_SERIE_TRAN_FORA_ESTADO"))) != 0;
    // BuscaSerieEspecie changes its arguments in place, so it works on copies that are then
    // written back to the row. It needs EMITENTE_ID_ENTIDADE, which the snapshot loop has just
    // filled; running it earlier would number for the previous issuer.
    const auto numeraPelaSerie = [this] {
        QVariant especie = campo("ESPECIE").Value();
        QVariant serie = campo("SERIE").Value();
        QVariant numero = campo("NUMERO_DOCUMENTO").Value();
        BuscaSerieEspecie(
            especie, serie, numero, campo("EMITENTE_ID_ENTIDADE").Value(), campo("ID_CATEGORIA_CTE").Value());
        campo("ESPECIE").SetValue(especie);
        campo("SERIE").SetValue(serie);
        campo("NUMERO_DOCUMENTO").SetValue(numero);
    };
    // After numbering, the cities in the row become the old ones, against which a later exit
    // compares the new ones to see whether the route changed.
    const auto lembraLocais = [this] {
        oldInicioPrestacaoServico = numeroOuZero(campo("CIDADE_INICIO_PRESTACAO_CODIGO"));
        oldFinalPrestacaoServico = numeroOuZero(campo("CIDADE_FINAL_PRESTACAO_CODIGO"));
    };
    // Carriers with a separate out-of-state series are decided at each exit, without asking
    // whether anything changed, because the states of the parties may have been filled in since
    // the last one.
    if (foraEstado) {
        // The place falls back on the shipper's (receiver's) state, then the sender's
        // (addressee's), then the issuer's own.
        const QString ufEmitente = campo("EMITENTE_UF").AsString();
        // Takes the first filled column in the order given. With a blank place, a blank shipper
        // and a sender in SP, the start is SP; with all three blank it is the issuer's state,
        // which counts as inside the state.
        const auto primeiraUf = [&](std::initializer_list<const char*> colunas) {
            for (const char* coluna : colunas)
                if (!vazio(campo(coluna)))
                    return campo(coluna).AsString();
            return ufEmitente;
        };
        const QString inicio = primeiraUf({"CIDADE_INICIO_PRESTACAO_UF", "EXPEDIDOR_UF", "REMETENTE_UF"});
        const QString fim = primeiraUf({"CIDADE_FINAL_PRESTACAO_UF", "RECEBEDOR_UF", "DESTINATARIO_UF"});
        // Both ends must lie outside the issuer's state. For an issuer in PR, SP to MG goes to the
        // out-of-state numbering, while PR to MG keeps the normal series.
        if (inicio != ufEmitente && fim != ufEmitente) {
            if (atualizaSerieNumeroCTeForaEstado)
                atualizaSerieNumeroCTeForaEstado();
        } else {
            numeraPelaSerie();
        }
        lembraLocais();
        return;
    }
    // The category and both cities are compared with the values remembered earlier; a difference
    // in one of them is enough to look for the series again.
    const bool semMudanca = mesmoValor(old_categoria_transporte, new_categoria_transporte)
                            && oldInicioPrestacaoServico == newInicioPrestacaoServico
                            && oldFinalPrestacaoServico == newFinalPrestacaoServico;
    // Also true when the category or the issuer is still missing, since a number cannot be asked
    // for without both.
    const bool jaNumerado = numeroOuZero(campo("ID_CATEGORIA_CTE")) <= 0
        || numeroOuZero(campo("EMITENTE_ID_ENTIDADE")) <= 0 || !vazio(campo("NUMERO_DOCUMENTO"));
    if (jaNumerado && semMudanca)
        return;
    // A CT-e that already has a number gets here only after a change of category or city, and even
    // then BuscaSerieEspecie keeps the number if series and kind come out the same.
    numeraPelaSerie();
    lembraLocais();
}

// Each call may reserve a number, so callers ask only when the CT-e really needs another one. The
// result is the block's own output, numeracao, which can be read only after exec.
double TF_CteDetalhe::GeraNumeroCte(const QVariant& vEntidade, const QVariant& vSerie, const QVariant& vEspecie,
                                   const QVariant& vIdCTe)
{
    // A block, not a query: the numbering writes its reservation, and a block takes the write
    // lock before it starts, waiting for another workstation's, where a query would fail at once.
    db::Query bloco(BaseDados(),
                    QStringLiteral("BEGIN :numeracao := zorva_fis.gerar_numero_cte_manual(:p_entidade, :p_serie, "
                                   ":p_especie, :p_id_cte); END;"));
    bloco.bind(QStringLiteral("p_entidade"), vEntidade);
    bloco.bind(QStringLiteral("p_serie"), vSerie);
    bloco.bind(QStringLiteral("p_especie"), vEspecie);
    bloco.bind(QStringLiteral("p_id_cte"), vIdCTe);
    bloco.exec();
    return bloco.boundValue(QStringLiteral("numeracao")).toDouble();
}

// Finds the series and kind, and changes the three in-out arguments only when both are complete
// and differ from the current ones. A manual category decides first; otherwise the carrier's
// series is used with the fixed kind "CTe". From series 1 to series 2 a new number is generated;
// from 1 to 1 the number stays.
void TF_CteDetalhe::BuscaSerieEspecie(QVariant& vEspecie, QVariant& vSerie, QVariant& vNumero,
                                      const QVariant& vIdEntidade, const QVariant& vIdCategoria)
{
    QVariant serie;
    QVariant especie;
    QString nome;
    const auto categoria = AbreConsultaParametros(kSqlCategoriaManual, {{QStringLiteral("categoria"), vIdCategoria}});
    const bool manual = !categoria->IsEmpty();
    if (manual) {
        serie = categoria->FieldByName(QStringLiteral("SERIE")).Value();
        especie = categoria->FieldByName(QStringLiteral("ESPECIE")).Value();
        nome = categoria->FieldByName(QStringLiteral("NOME")).AsString();
    } else {
        const auto transportadora = AbreConsultaParametros(
            kSqlSerieTransportadora,
            {{QStringLiteral("entidade"), vIdEntidade}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}});
        if (!transportadora->IsEmpty()) {
            serie = transportadora->FieldByName(QStringLiteral("SERIE")).Value();
            especie = QStringLiteral("CTe");
            nome = transportadora->FieldByName(QStringLiteral("NOME")).AsString();
        }
    }
    // Series 0 counts as missing, and so does a text that is not a number, because it converts to
    // 0.
    const bool semSerie = serie.isNull() || serie.toDouble() == 0;
    const bool semEspecie = especie.toString().trimmed().isEmpty();
    // An incomplete setup is only reported: the method returns with series, kind and number
    // untouched. A manual category lacking both values gives two messages in a row. The carrier's
    // kind is fixed, so there only the series is reported.
    if (semSerie || semEspecie) {
        const auto confirma = [](const QString& texto) { ui::MessageDlg(texto, ui::mtConfirmation, ui::mbOK); };
        if (semSerie && manual)
            confirma(
                QStringLiteral("A Categoria CT-e (%1), esta parametrizada Documento Manual, mas o campo Série esta "
                               "vazio. Por favor Verique No Cadastro de Categoria CT-e")
                    .arg(nome));
        else if (semSerie)
            confirma(QStringLiteral("A Transportadora (%1), esta parametrizada que Gera CT-e, mas o campo Serie esta "
                                    "vazio. Por favor Verique no Cadastro de Transportadora").arg(nome));
        if (semEspecie && manual)
            confirma(QStringLiteral("A Categoria CT-e (%1), esta parametrizada Documento Manual, mas o campo Espécie "
                                    "esta vazio. Por favor Verique No Cadastro de Categoria CT-e").arg(nome));
        return;
    }
    if (mesmoValor(serie, vSerie) && mesmoValor(especie, vEspecie))
        return;
    vSerie = serie;
    vEspecie = especie;
    // The new series and kind are already in place here, so the number is drawn from their
    // sequence and not from the old one.
    vNumero = GeraNumeroCte(vIdEntidade, vSerie, vEspecie, campo("ID_CTE").Value());
}

// Keeps the category as it was before typing; the exit compares it with the new one to decide on
// renumbering.
void TF_CteDetalhe::edtCodigoCategoriaEnter(QObject*)
{
    old_categoria_transporte = campo("ID_CATEGORIA_CTE").Value();
}

void TF_CteDetalhe::btnPesquisaCategoriaClick(QObject*)
{
    if (edtCodigoCategoria->ReadOnly())
        return;
    // The search can be opened without entering the field first, so the previous category is
    // remembered here as well.
    old_categoria_transporte = campo("ID_CATEGORIA_CTE").Value();
    SQL = kPesquisaCategoria;
    Console().btnPesquisa(SQL, edtCodigoCategoria, true);
}

void TF_CteDetalhe::edtCodigoCategoriaExit(QObject*)
{
    Console().DBEditOnExit(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("ID_CATEGORIA_CTE"), QString(), campo("ID_CATEGORIA_CTE").Value(),
                           txtDescCategoria, QString());
    // Must be set before edtEmitenteExit below, which leads to the comparison of old and new
    // category in OnExitEmitente; set later, the change would go unnoticed and the CT-e would keep
    // the number of the former category.
    new_categoria_transporte = campo("ID_CATEGORIA_CTE").Value();
    // An unknown category gives a warning and takes the focus back, but the steps below still run.
    if (vazio(campo("DESC_CATEGORIA_CTE"))) {
        focaSePuder(edtCodigoCategoria);
        aviso(QStringLiteral("Atenção! Categoria não localizada!"));
    }
    edtEmitenteExit(edtEmitente);
    configuraAbasTipoCTe();
}

void TF_CteDetalhe::dbeSerieNotaExit(QObject*)
{
    if (vazio(campo("SERIE")) || vazio(campo("EMITENTE_ID_ENTIDADE")))
        return;
    db::Field& serie = campo("SERIE");
    // Only a row being edited has a saved series to compare with. With 1 saved and 2 typed, a new
    // number is generated although NUMERO_DOCUMENTO is filled.
    const bool outraSerie = Cte().State() == db::DatasetState::Edit && !mesmoValor(serie.Value(), serie.OldValue());
    if (numeroOuZero(campo("NUMERO_DOCUMENTO")) == 0 || outraSerie)
        campo("NUMERO_DOCUMENTO").SetValue(GeraNumeroCte(campo("EMITENTE_ID_ENTIDADE").Value(), serie.Value(),
                                                         campo("ESPECIE").Value(), campo("ID_CTE").Value()));
    // From here on the number belongs to this issuer and series, so the issuer is locked. The
    // category is locked with it if one was chosen; if not, it stays open and the user is asked
    // for it.
    somenteLeitura(edtEmitente);
    if (numeroOuZero(campo("ID_CATEGORIA_CTE")) > 0) {
        btnPesquisaEntidade->setEnabled(false);
        somenteLeitura(edtCodigoCategoria);
        btnPesquisaCategoria->setEnabled(false);
    } else if (CanFocus(edtCodigoCategoria)) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Informe a Categoria!"), ui::mtInformation, ui::mbOK);
        focaSePuder(edtCodigoCategoria);
    }
}

} // namespace zorva
