// The five parties of the transport on the document editor: each is named by its entity code,
// checked against the register, and keeps in the CT-e row a snapshot (registration numbers,
// address, phone, e-mail) that the database builds for the address type chosen: the entity's
// own address, one of its delivery places, or one of its rural properties. A client's party may
// also get a new delivery place typed by CEP; the console's save turns it into a place.
#include "U_CteDetalhe.h"

#include "cte/CamposCte.h"
#include "cte/U_Cte.h"
#include "cte/U_CteApoio.h"

#include "shell/U_CEP.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <array>

namespace zorva {

using campos::numeroOuZero;
using campos::vazio;

namespace {

// The parameters of BUSCADADOSENTIDADE in the order it declares them; every one is IN OUT.
enum ParametroEntidade {
    // The enum value is the index into both kNomesParametros and each party's snapshot array, so
    // the three must keep the same order. kParametros comes last and therefore equals the number
    // of parameters, 23, which sizes the arrays and bounds the loops.
    pIdEntidade, pRazaoSocial, pFantasia, pCnpj, pCpf, pInscricao, pRg, pEndereco, pBairro, pNomeCidade, pCep,
    pUf, pNumero, pComplemento, pUfIbge, pNomePais, pPaisIbge, pFone, pCidadeIbge, pTipoEndereco,
    pIdLocalEntrega, pIdPropriedadeRural, pEmail, kParametros
};

// Entry i names parameter i of the enum. The same text serves as the bind placeholder in the call
// and as the key for binding and reading back, so a renamed entry stays consistent, but a moved
// one would pass its value to another argument of the procedure.
const std::array<const char*, kParametros> kNomesParametros = {
    "p_idEntidade", "p_RazaoSocial", "p_Fantasia", "p_CNPJ", "p_CPF", "p_Inscricao", "p_RG", "p_endereco",
    "p_bairro", "p_NomeCidade", "p_cep", "p_uf", "p_numero", "p_complemento", "p_uf_ibge", "p_nome_pais",
    "p_pais_ibge", "p_fone", "p_cidade_ibge", "p_tipo_endereco", "p_id_local_entrega", "p_id_propriedade_rural",
    "p_email"};

// These four travel as integers or null, and the rest as text. atualizaDados asks this both when
// binding and when reading back, so that a number column is never given a string.
bool parametroNumerico(int parametro)
{
    return parametro == pIdEntidade || parametro == pTipoEndereco || parametro == pIdLocalEntrega
           || parametro == pIdPropriedadeRural;
}

// Builds an anonymous block whose arguments are placeholders in enum order: "BEGIN
// ...(:p_idEntidade, :p_RazaoSocial, ...); END;". The procedure matches its arguments by position,
// while the values are bound by name.
QString sqlBuscaDadosEntidade()
{
    // Each name gets the colon that marks a bind, so "p_uf" becomes ":p_uf".
    QStringList nomes;
    for (const char* nome : kNomesParametros)
        nomes << u':' + QLatin1String(nome);
    return QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE(%1); END;").arg(nomes.join(QLatin1String(", ")));
}

// When a changed code recomputes the default route.
enum class Rota { Nunca, Sempre, SemExpedidor, SemRecebedor };

} // namespace

// What sets one party apart from another, so that a single set of methods can serve all five. A
// ParteCte keeps a pointer to one of the constant tables below, and some methods compare that
// address to recognise the sender or the payer; a copied table would no longer be recognised.
struct ColunasParteCte {
    // Column of the CT-e row holding the entity code the user types; saiCodigo resolves it to the
    // id kept under pIdEntidade.
    const char* codigo;
    const char* nome;      // NOME_..._ENT, written by the code check
    // Put into the messages through QString::fromUtf8, because "Destinatário" has a character
    // outside ASCII.
    const char* palavra;   // the party in its messages
    // The column of each parameter of the snapshot; null where the parameter goes empty and
    // comes back unread.
    std::array<const char*, kParametros> snapshot;
    // Read by saiCodigo, and only after the code has really changed. The sender counts for the
    // route while there is no shipper, and the addressee while there is no receiver, since those
    // two take their place as ends of the transport.
    Rota rota;
    // Sender and addressee: their clearance switches follow the code.
    bool cnd;
    // Shipper and receiver: an emptied code empties the party.
    bool esvaziaSemCodigo;
    // Shipper and receiver: a new place typed by CEP recomputes the route.
    bool cepMudaRota;

    // May return null, so a caller looping over all parameters must test the result before passing
    // it to campo(). The four accessors below need no such test: all five tables fill those
    // entries.
    const char* coluna(int parametro) const { return snapshot[parametro]; }
    const char* id() const { return snapshot[pIdEntidade]; }
    const char* tipo() const { return snapshot[pTipoEndereco]; }
    const char* localEntrega() const { return snapshot[pIdLocalEntrega]; }
    const char* propriedade() const { return snapshot[pIdPropriedadeRural]; }
};

namespace {

// The values are matched to the fields by position alone. An entry left out of the snapshot list
// would still compile: the later ones would move up by one and the last would become null. The
// nulls here stand for the trade name, the RG and the IBGE code of the state.
const ColunasParteCte kRemetente = {
    "REM_CODIGO_ENTIDADE", "NOME_REMETENTE_ENT", "Remetente",
    {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", nullptr, "REMETENTE_CNPJ", "REMETENTE_CPF",
     "REMETENTE_INSCRICAO_ESTADUAL", nullptr, "REMETENTE_LOGRADOURO", "REMETENTE_BAIRRO", "REMETENTE_CIDADE",
     "REMETENTE_CEP", "REMETENTE_UF", "REMETENTE_NUMERO", "REMETENTE_COMPLEMENTO", nullptr, "REMETENTE_PAIS",
     "REMETENTE_PAIS_CODIGO_IBGE", "REMETENTE_FONE", "REMETENTE_CIDADE_CODIGO_IBGE", "REMETENTE_TIPO_ENDERECO",
     "REMETENTE_ID_LOCAL_ENTREGA", "REMETENTE_ID_PROPRIEDADE_RURAL", "REMETENTE_EMAIL"},
    Rota::SemExpedidor, true, false, false};

// Some column names are shortened compared with the sender's, such as DESTINATARIO_INSCRI_ESTADUAL
// and DESTINATARIO_CIDADE_COD_IBGE, so they can't be built from a prefix and are written out in
// full.
const ColunasParteCte kDestinatario = {
    "DEST_CODIGO_ENTIDADE", "NOME_DESTINATARIO_ENT", "Destinatário",
    {"DESTINATARIO_ID_ENTIDADE", "DESTINATARIO_RAZAO_SOCIAL", nullptr, "DESTINATARIO_CNPJ", "DESTINATARIO_CPF",
     "DESTINATARIO_INSCRI_ESTADUAL", nullptr, "DESTINATARIO_LOGRADOURO", "DESTINATARIO_BAIRRO", "DESTINATARIO_CIDADE",
     "DESTINATARIO_CEP", "DESTINATARIO_UF", "DESTINATARIO_NUMERO", "DESTINATARIO_COMPLEMENTO", nullptr,
     "DESTINATARIO_PAIS", "DESTINATARIO_PAIS_CODIGO_IBGE", "DESTINATARIO_FONE", "DESTINATARIO_CIDADE_COD_IBGE",
     "DESTINATARIO_TIPO_ENDERECO", "DESTINATARIO_ID_LOCAL_ENTREGA", "DESTINATARIO_ID_PROPRIEDADE",
     "DESTINATARIO_EMAIL"},
    Rota::SemRecebedor, true, false, false};

// The shipper has no e-mail column, hence the null at the end. Any change of its code recomputes
// the route, and emptying the code empties its address.
const ColunasParteCte kExpedidor = {
    "EXPEDIDOR_CODIGO_ENTIDADE", "NOME_EXPEDIDOR_ENT", "Expedidor",
    {"EXPEDIDOR_ID_ENTIDADE", "EXPEDIDOR_RAZAO_SOCIAL", nullptr, "EXPEDIDOR_CNPJ", "EXPEDIDOR_CPF",
     "EXPEDIDOR_INSCRICAO_ESTADUAL", nullptr, "EXPEDIDOR_ENDERECO", "EXPEDIDOR_BAIRRO", "EXPEDIDOR_CIDADE",
     "EXPEDIDOR_CEP", "EXPEDIDOR_UF", "EXPEDIDOR_NUMERO", "EXPEDIDOR_COMPLEMENTO", nullptr, "EXPEDIDOR_PAIS",
     "EXPEDIDOR_PAIS_CODIGO_IBGE", "EXPEDIDOR_FONE", "EXPEDIDOR_CIDADE_CODIGO_IBGE", "EXPEDIDOR_TIPO_ENDERECO",
     "EXPEDIDOR_ID_LOCAL_ENTREGA", "EXPEDIDOR_ID_PROPRIEDADE", nullptr},
    Rota::Sempre, false, true, true};

// Follows the same rules as the shipper, with its own columns.
const ColunasParteCte kRecebedor = {
    "RECEBEDOR_CODIGO_ENTIDADE", "NOME_RECEBEDOR_ENT", "Recebedor",
    {"RECEBEDOR_ID_ENTIDADE", "RECEBEDOR_RAZAO_SOCIAL", nullptr, "RECEBEDOR_CNPJ", "RECEBEDOR_CPF",
     "RECEBEDOR_INSCRICAO_ESTADUAL", nullptr, "RECEBEDOR_ENDERECO", "RECEBEDOR_BAIRRO", "RECEBEDOR_CIDADE",
     "RECEBEDOR_CEP", "RECEBEDOR_UF", "RECEBEDOR_NUMERO", "RECEBEDOR_COMPLEMENTO", nullptr, "RECEBEDOR_PAIS",
     "RECEBEDOR_PAIS_CODIGO_IBGE", "RECEBEDOR_FONE", "RECEBEDOR_CIDADE_CODIGO_IBGE", "RECEBEDOR_TIPO_ENDERECO",
     "RECEBEDOR_ID_LOCAL_ENTREGA", "RECEBEDOR_ID_PROPRIEDADE", nullptr},
    Rota::Sempre, false, true, true};

// The only party that keeps the trade name. It never affects the route, and its emptied code has a
// branch of its own in saiCodigo, which is why all its switches are off.
const ColunasParteCte kTomador = {
    "TOMADOR_CODIGO_ENTIDADE", "NOME_TOMADOR_ENT", "Tomador",
    {"TOMADOR_ID_ENTIDADE", "TOMADOR_RAZAO_SOCIAL", "TOMADOR_NOME_FANTASIA", "TOMADOR_CNPJ", "TOMADOR_CPF",
     "TOMADOR_INSCRICAO_ESTADUAL", nullptr, "TOMADOR_LOGRADOURO", "TOMADOR_BAIRRO", "TOMADOR_CIDADE", "TOMADOR_CEP",
     "TOMADOR_UF", "TOMADOR_NUMERO", "TOMADOR_COMPLEMENTO", nullptr, "TOMADOR_PAIS", "TOMADOR_PAIS_CODIGO_IBGE",
     "TOMADOR_TELEFONE", "TOMADOR_CIDADE_CODIGO_IBGE", "TOMADOR_TIPO_ENDERECO", "TOMADOR_ID_LOCAL_ENTREGA",
     "TOMADOR_ID_PROPRIEDADE_RURAL", "TOMADOR_EMAIL"},
    Rota::Nunca, false, false, false};

// Positions in partes_. ligaPartes must list the parties in this same order, because parte() and
// the event handlers pick them by these values.
enum IndiceParte { iRemetente, iDestinatario, iExpedidor, iRecebedor, iTomador };

// Every party lists all entities, active or not: the code check refuses the inactive ones.
const QString kPesquisaEntidade = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", E.FANTASIA \"Fantasia\"\n"
    "  FROM ZORVA_VEN.V_ENTIDADE E");

// saiCodigo takes the entity's id and name from here. The code goes in as a bound parameter, not
// as part of the text.
const QString kSqlEntidadeDoCodigo
    = QStringLiteral("SELECT id_entidade, nome FROM ZORVA_VEN.ENTIDADE WHERE codigo_entidade = :codigo_entidade");

// Delivery places belong to a client, not to an entity, so the entity is reached through CLIENTE;
// one with no row there gets an empty list. The id is an integer, so only digits enter the text.
QString sqlLocaisEntrega(qint64 idEntidade)
{
    return QStringLiteral("SELECT L.SEQUENCIAL_LOCAL_ENTREGA \"Código\", L.ENDERECO \"Endereço\", L.BAIRRO \"Bairro\",\n"
                          "       L.CIDADE \"Cidade\", L.CEP \"Cep\", L.TELEFONE \"Telefone\", L.UF\n"
                          "  FROM ZORVA_FIN.LOCAL_ENTREGA L\n"
                          "  JOIN ZORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = L.CODIGO_CLIENTE\n"
                          " WHERE CL.ID_ENTIDADE = %1")
        .arg(idEntidade);
}

// The first arg() fills %1, the title of the code column, and the second fills %2, the entity id.
// Swapping the two calls would put the number in the title.
QString sqlPropriedades(qint64 idEntidade, const QString& tituloCodigo)
{
    return QStringLiteral("SELECT P.ID_PROPRIEDADE_RURAL \"%1\", P.DESCRICAO \"Descrição\", P.CEP \"Cep\",\n"
                          "       P.ENDERECO \"Endereço\", P.BAIRRO \"Bairro\", P.TELEFONE \"Telefone\"\n"
                          "  FROM ZORVA_PEC.PROPRIEDADE_RURAL P\n"
                          " WHERE P.ID_ENTIDADE = %2")
        .arg(tituloCodigo)
        .arg(idEntidade);
}

// A CEP typed or left empty: the mask alone ("-") is no CEP.
bool cepVazio(const QString& cep)
{
    // Works on a copy, so the caller's text keeps its hyphen. "-" and "  -  " count as empty,
    // while "80000-000" leaves "80000000" and counts as typed.
    return QString(cep).remove(u'-').trimmed().isEmpty();
}

// Changes only the weight of the font the control already has, so its family and size stay.
void defineFonte(QWidget* controle, ui::TColor cor, bool negrito)
{
    DefineCorFonte(controle, cor);
    QFont fonte = controle->font();
    fonte.setBold(negrito);
    controle->setFont(fonte);
}

} // namespace

// Null and 0 both say "none" for an address type or a place id. While the editor shows itself a
// value that would only swap one for the other is not written, so that merely showing a CT-e
// stored with 0 does not change it.
void TF_CteDetalhe::defineNumero(db::Field& campo, const QVariant& valor)
{
    // With 0 stored and null offered, or the reverse, both sides read as 0 and nothing is written.
    // With 5 stored and null offered the left side is 5, so the place is cleared. Outside the
    // display phase the value is written in every case.
    if (emExibicao_ && numeroOuZero(campo) == 0 && valor.toLongLong() == 0)
        return;
    campo.SetValue(valor);
}

// Builds the five parties from the form's controls and hooks up their events. It must run before
// any handler that calls parte(). The controls are named differently from party to party, so each
// is passed by hand and everything after this works through ParteCte.
void TF_CteDetalhe::ligaPartes()
{
    // Fills the half of a party that deals with its code: tab, edit, search button, address type
    // and the pair of variables that hold the code before and after the edit.
    const auto parteDe = [](const ColunasParteCte& colunas, ui::TTabSheet* aba, ui::TDBEdit* codigo,
                            ui::TSpeedButton* pesquisa, ui::TDBRadioGroup* tipo, double* antes, double* depois) {
        ParteCte p;
        p.colunas = &colunas;
        p.aba = aba;
        p.codigo = codigo;
        p.pesquisa = pesquisa;
        p.tipo = tipo;
        p.codigoOld = antes;
        p.codigoNew = depois;
        return p;
    };
    // The order must be that of IndiceParte. The payer gets null for the old and new code because
    // its code never triggers a route, and code reading those pointers has to allow for it.
    partes_ = {parteDe(kRemetente, tbsRementente, edtRemetenteEntidade, btnPesquisaRemetenteEntidade,
                       rgRementeTipoEndereco, &codigoRemetenteOld, &codigoRemetenteNew),
               parteDe(kDestinatario, tbsDestinatario, edtDestinatarioEntidade, btnPesquisaDestinatarioEntidade,
                       rdgDestinatarioEndTipo, &codigoDestinatarioOld, &codigoDestinatarioNew),
               parteDe(kExpedidor, tbsxpedidor, edtExpedidorEntidade, btnPesquisaExpedidor, cxDBRadioGroup2,
                       &codigoExpedidorOld, &codigoExpedidorNew),
               parteDe(kRecebedor, tbsRecebedor, edtRecebedorEntidade, btnPesquisaRecebdor, rdgRecebedorEndTipo,
                       &codigoRecebedorOld, &codigoRecebedorNew),
               parteDe(kTomador, tbsTomador, edtTomadorEntidade, btnPesquisaTomadorEntidade, rdgTomadorEndTipo,
                       nullptr, nullptr)};
    // Fills the other half of a party, the controls for places, properties and CEP. It changes the
    // elements of partes_ in place, so the list above has to exist first.
    const auto lugares = [this](int i, ui::TPanel* painel, ui::TLabel* rotulo, ui::TDBEdit* local,
                                ui::TSpeedButton* pesquisaLocal, ui::TPanel* painelLocalEntrega,
                                ui::TDBLookupComboBox* combo, db::Dataset* locais, ui::TSpeedButton* botaoCep,
                                ui::TDBEdit* cep, ui::TDBEdit* numero) {
        ParteCte& p = partes_[i];
        // Both tuples must list the fields in the same order. Several have the same type, such as
        // the edits local, cep and numero, so a swap among those would compile and connect the
        // wrong control.
        std::tie(p.painel, p.rotulo, p.local, p.pesquisaLocal, p.painelLocalEntrega, p.localEntrega, p.locais,
                 p.btnCep, p.cep, p.numero)
            = std::tuple{painel, rotulo, local, pesquisaLocal, painelLocalEntrega, combo, locais, botaoCep, cep, numero};
    };
    lugares(iRemetente, pnlRemetenteLocalPropriedade, lblRemetenteLocalPropriedade, edtRemetenteLocalPropriedade,
            btnPesquisaRemetenteLocalPropriedade, pnlLocalEntregaREM, DBLookupComboBox1, Q_LocalEntregaREM, btnCEP,
            edtRemetenteCep, edtRemetenteNumero);
    lugares(iDestinatario, pnlDestinatarioLocalPropriedade, lblDestinatarioLocalPropriedade,
            edtDestinatarioLocalPropriedade, btnPesquisaDestinatarioLocalPropriedade, pnlLocalEntregaDEST,
            DBLookupComboBox2, Q_LocalEntregaDEST, btnCepDest, edtDestinatarioCep, edtDestinatarioNumero);
    lugares(iExpedidor, Panel10, Label12, DBEdit2, SpeedButton2, pnlLocalEntregaEXP, DBLookupComboBox5,
            Q_LocalEntregaEXP, btnCepExp, edtExpedidorCEP, edtExpedidorNumero);
    lugares(iRecebedor, pnlRecebedorLocalPropriedade, lblRecebedorLocalPropriedade, edtRecebedorLocalPropriedade,
            SpeedButton1, pnlLocalEntregaRecebedor, DBLookupComboBox4, Q_LocalEntregaREC, btnCepRec, edtRecebedorCEP,
            edtRecebedorNumero);
    lugares(iTomador, pnlTomadorEndLocal, lblTomadorLocalPropriedade, edtTomadorLocalPropriedade,
            btnPesquisaTomadorLocalPropriedade, pnlLocalEntregaTOM, DBLookupComboBox3, Q_LocalEntregaTOM, btnCepTom,
            edtTomadorCep, edtTomadorNumero);

    using H = TF_CteDetalhe;
    // The handlers are passed as member pointers because each party has its own named methods,
    // which only forward to the shared ones with the party's index.
    const auto liga = [this](ParteCte& p, void (H::*pesquisa)(QObject*),
                             void (H::*tecla)(QObject*, int&, Qt::KeyboardModifiers), void (H::*entra)(QObject*),
                             void (H::*sai)(QObject*), void (H::*tipo)(QObject*)) {
        p.pesquisa->OnClick = ui::handler(this, pesquisa);
        p.codigo->OnKeyDown = [this, tecla](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*tecla)(s, k, m); };
        // The payer passes null here: entraCodigo writes through codigoOld, which the payer does
        // not have.
        if (entra)
            p.codigo->OnEnter = ui::handler(this, entra);
        p.codigo->OnExit = ui::handler(this, sai);
        p.tipo->OnClick = ui::handler(this, tipo);
    };
    liga(partes_[iRemetente], &H::btnPesquisaRemetenteEntidadeClick, &H::edtRemetenteEntidadeKeyDown,
         &H::edtRemetenteEntidadeEnter, &H::edtRemetenteEntidadeExit, &H::rgRementeTipoEnderecoPropertiesChange);
    liga(partes_[iDestinatario], &H::btnPesquisaDestinatarioEntidadeClick, &H::edtDestinatarioEntidadeKeyDown,
         &H::edtDestinatarioEntidadeEnter, &H::edtDestinatarioEntidadeExit,
         &H::rdgDestinatarioEndTipoPropertiesChange);
    liga(partes_[iExpedidor], &H::btnPesquisaExpedidorClick, &H::edtExpedidorEntidadeKeyDown,
         &H::edtExpedidorEntidadeEnter, &H::edtExpedidorEntidadeExit, &H::cxDBRadioGroup2PropertiesChange);
    liga(partes_[iRecebedor], &H::btnPesquisaRecebdorClick, &H::edtRecebedorEntidadeKeyDown,
         &H::edtRecebedorEntidadeEnter, &H::edtRecebedorEntidadeExit, &H::rdgRecebedorEndTipoPropertiesChange);
    liga(partes_[iTomador], &H::btnPesquisaTomadorEntidadeClick, &H::edtTomadorEntidadeKeyDown, nullptr,
         &H::edtTomadorEntidadeExit, &H::rdgTomadorEndTipoPropertiesChange);
    // Replaces the handler liga has just set for the payer, so it must stay after that call. The
    // type change runs first and the payer's own panel rule second, so the latter has the last
    // word on which panel shows.
    rdgTomadorEndTipo->OnClick = [this](QObject* s) {
        rdgTomadorEndTipoPropertiesChange(s);
        if (Cte().Active())
            rdgTomadorEndTipoClick(s);
    };
    rdgPapelTomador->OnClick = ui::handler(this, &H::rdgPapelTomadorPropertiesChange);
    // The same method answers the click and the exit. It only derives the state of the fields from
    // the check box, so running it twice gives the same result.
    chkRetiradaDiferente->OnClick = ui::handler(this, &H::chkRetiradaDiferenteClick);
    chkRetiradaDiferente->OnExit = ui::handler(this, &H::chkRetiradaDiferenteClick);
    pcDestinatario->OnChange = ui::handler(this, &H::pcDestinatarioChange);
    sbPesquisaCEP->OnClick = ui::handler(this, &H::sbPesquisaCEPClick);
    EdtRetiradaCEP->OnExit = ui::handler(this, &H::EdtRetiradaCEPExit);

    // Hooks up the events of the place controls. The list's BeforeOpen hook gives the query its
    // entity id just before each opening, which is what lets reabreLocais simply close and open
    // it.
    const auto lugaresLiga = [this](ParteCte& p, void (H::*fecha)(QObject*), void (H::*abre)(db::Dataset&),
                                    void (H::*pesquisa)(QObject*), void (H::*sai)(QObject*),
                                    void (H::*saiCep)(QObject*), void (H::*botaoCep)(QObject*)) {
        p.localEntrega->OnCloseUp = ui::handler(this, fecha);
        db::Dataset::Chain(p.locais->BeforeOpen, [this, abre](db::Dataset& ds) { (this->*abre)(ds); });
        p.pesquisaLocal->OnClick = ui::handler(this, pesquisa);
        p.local->OnExit = ui::handler(this, sai);
        // The lambda keeps a reference to the element of partes_, so the elements must stay where
        // they are for as long as the form can raise key events.
        p.local->OnKeyDown = [this, &p](QObject*, int& Key, Qt::KeyboardModifiers) {
            // For the sender, F3 opens the search only while the edit is enabled; for the other
            // parties it does so regardless.
            if (p.colunas != &kRemetente || p.local->isEnabled())
                Console().ApertaF3(Key, p.pesquisaLocal);
        };
        p.cep->OnExit = ui::handler(this, saiCep);
        p.btnCep->OnClick = ui::handler(this, botaoCep);
    };
    lugaresLiga(partes_[iRemetente], &H::DBLookupComboBox1CloseUp, &H::Q_LocalEntregaREMBeforeOpen,
                &H::btnPesquisaRemetenteLocalPropriedadeClick, &H::edtRemetenteLocalPropriedadeExit,
                &H::edtRemetenteCepExit, &H::btnCEPClick);
    lugaresLiga(partes_[iDestinatario], &H::DBLookupComboBox2CloseUp, &H::Q_LocalEntregaDESTBeforeOpen,
                &H::btnPesquisaDestinatarioLocalPropriedadeClick, &H::edtDestinatarioLocalPropriedadeExit,
                &H::edtDestinatarioCepExit, &H::btnCepDestClick);
    lugaresLiga(partes_[iExpedidor], &H::DBLookupComboBox5CloseUp, &H::Q_LocalEntregaEXPBeforeOpen,
                &H::SpeedButton2Click, &H::DBEdit2Exit, &H::edtExpedidorCEPExit, &H::btnCepExpClick);
    lugaresLiga(partes_[iRecebedor], &H::DBLookupComboBox4CloseUp, &H::Q_LocalEntregaRECBeforeOpen,
                &H::SpeedButton1Click, &H::edtRecebedorLocalPropriedadeExit, &H::edtRecebedorCEPExit,
                &H::btnCepRecClick);
    lugaresLiga(partes_[iTomador], &H::DBLookupComboBox3CloseUp, &H::Q_LocalEntregaTOMBeforeOpen,
                &H::btnPesquisaTomadorLocalPropriedadeClick, &H::edtTomadorLocalPropriedadeExit,
                &H::edtTomadorCepExit, &H::btnCepTomClick);
}

// at() checks the range, so an index outside partes_ throws instead of reading foreign memory.
ParteCte& TF_CteDetalhe::parte(int indice)
{
    return partes_.at(std::size_t(indice));
}

// Finds the party by the address of its tab. Returns null for a tab that belongs to no party, and
// the callers then do nothing.
ParteCte* TF_CteDetalhe::parteDaAba(const ui::TTabSheet* aba)
{
    for (ParteCte& p : partes_)
        if (p.aba == aba)
            return &p;
    return nullptr;
}

// ---- Entity codes ----

void TF_CteDetalhe::pesquisaEntidade(ParteCte& p)
{
    // The same query serves every party; the chosen code goes to the party's own edit, and leaving
    // that edit runs saiCodigo as if it had been typed.
    SQL = kPesquisaEntidade;
    Console().btnPesquisa(SQL, p.codigo, true);
}

void TF_CteDetalhe::entraCodigo(ParteCte& p)
{
    *p.codigoOld = p.codigo->Text().trimmed().isEmpty() ? 0 : numeroOuZero(campo(p.colunas->codigo));
}

// Runs when the code edit is left. It resolves the code to an entity, then refreshes in turn the
// list of places, the snapshot, the address type and, where they apply, the route and the
// clearance switches. Each step reads what the one before has written to the row.
void TF_CteDetalhe::saiCodigo(ParteCte& p)
{
    const ColunasParteCte& c = *p.colunas;
    // The text is looked at first, so an edit with nothing in it counts as 0 whatever the field
    // still holds. entraCodigo uses the same rule, which makes the two values comparable below.
    if (p.codigoNew)
        *p.codigoNew = p.codigo->Text().trimmed().isEmpty() ? 0 : numeroOuZero(campo(c.codigo));
    if (campo(c.codigo).IsNull()) {
        if (&c == &kTomador) {
            campo(c.id()).Clear();
            campo(c.nome).Clear();
        } else if (c.esvaziaSemCodigo) {
            // With the id cleared, atualizaDados takes its branch for a missing entity and empties
            // the address through limpaEnderecoParte. Without this line it would fetch the old
            // entity's data again.
            campo(c.id()).Clear();
            atualizaDados(p);
        }
        // The sender and the addressee stay as they were: their code comes back with the CT-e.
        return;
    }
    const auto entidade = AbreConsultaParametros(
        kSqlEntidadeDoCodigo, {{QStringLiteral("codigo_entidade"), qint64(numeroOuZero(campo(c.codigo)))}});
    if (!entidade->IsEmpty()) {
        campo(c.id()).Clear();
        campo(c.nome).Clear();
        campo(c.id()).SetValue(entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
        campo(c.nome).SetValue(entidade->FieldByName(QStringLiteral("NOME")).Value());
        // An answer of 0 means the entity is inactive. The exception leaves the method before the
        // list, the snapshot and the route are refreshed.
        if (EntidadeAtiva(campo(c.id()).AsInteger()) == 0) {
            ui::MessageDlg(QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de "
                                          "Entidades! ")
                               .arg(QString::fromUtf8(c.palavra)),
                           ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
    }
    // Must follow the change of id, because the list's BeforeOpen hook reads the id from the row.
    reabreLocais(p);
    atualizaDados(p);
    mudaTipoEndereco(p);
    // Leaving the edit with the same code changes nothing in the route. Going from 10 to 25 gives
    // true; entering and leaving on 25 gives false. The pointer test comes first because the payer
    // has no pair of codes.
    const bool mudou = p.codigoNew && *p.codigoNew != *p.codigoOld;
    // For example, a changed sender recomputes the route while the shipper's code is null, but not
    // once a shipper is given. A changed shipper always does, and a changed payer never does.
    const bool rota = c.rota == Rota::Sempre || (c.rota == Rota::SemExpedidor && campo("EXPEDIDOR_CODIGO_ENTIDADE").IsNull())
                      || (c.rota == Rota::SemRecebedor && campo("RECEBEDOR_CODIGO_ENTIDADE").IsNull());
    if (mudou && rota)
        localizaRotaDefault();
    if (c.cnd)
        Desabilita_Validacao_CND();
}

// Sends the party's current columns to the database procedure and writes back what it returns. The
// id, address type and place id are inputs that decide which address comes back, so callers must
// have set them before. Does nothing unless the CT-e is being edited.
void TF_CteDetalhe::atualizaDados(ParteCte& p)
{
    const ColunasParteCte& c = *p.colunas;
    if (!editando())
        return;
    // Null, 0 and negative ids all mean no entity. The shipper and the receiver then lose their
    // address; the other parties keep what they have, and the procedure is not called.
    if (numeroOuZero(campo(c.id())) <= 0) {
        if (c.esvaziaSemCodigo)
            limpaEnderecoParte(p);
        return;
    }
    db::Query procedimento(BaseDados(), sqlBuscaDadosEntidade());
    for (int i = 0; i < kParametros; ++i) {
        const char* coluna = c.coluna(i);
        // An empty string is what a parameter without a column sends; every parameter has to be
        // bound, since the call names them all.
        QVariant valor = QString();
        // An empty number goes as null rather than 0. A filled one is turned into an integer, so
        // the procedure is not handed a fraction.
        if (coluna && parametroNumerico(i))
            valor = vazio(campo(coluna)) ? QVariant() : QVariant(qint64(campo(coluna).AsFloat()));
        else if (coluna)
            valor = campo(coluna).AsString();
        procedimento.bind(QLatin1String(kNomesParametros[i]), valor);
    }
    procedimento.exec();
    for (int i = 0; i < kParametros; ++i) {
        const char* coluna = c.coluna(i);
        // The party has nowhere to keep this value, such as the RG or, for the shipper, the
        // e-mail.
        if (!coluna)
            continue;
        const QVariant valor = procedimento.boundValue(QLatin1String(kNomesParametros[i]));
        // For the two place ids, 0 and null from the procedure both end as null, so "no place" has
        // one form in the row. The address type is left out of this because its 0 is a real
        // choice, the entity's own address.
        const bool lugar = i == pIdLocalEntrega || i == pIdPropriedadeRural;
        if (lugar && valor.toLongLong() == 0)
            defineNumero(campo(coluna), QVariant());
        else if (parametroNumerico(i))
            defineNumero(campo(coluna), valor.isNull() ? QVariant() : QVariant(valor.toLongLong()));
        else
            campo(coluna).SetValue(valor.isNull() ? QVariant() : QVariant(valor.toString()));
    }
}

// A shipper or receiver without entity keeps only its registration numbers, complement, phone
// and official codes.
void TF_CteDetalhe::limpaEnderecoParte(ParteCte& p)
{
    const ColunasParteCte& c = *p.colunas;
    // All eight of these have a column in every party, so no null test is needed.
    for (int i : {pRazaoSocial, pEndereco, pBairro, pNomeCidade, pCep, pUf, pNumero, pNomePais})
        campo(c.coluna(i)).Clear();
    // The type goes back to 0, the entity's own address, and both place ids to null, so that no
    // place of the removed entity stays attached.
    defineNumero(campo(c.tipo()), qint64(0));
    defineNumero(campo(c.localEntrega()), QVariant());
    defineNumero(campo(c.propriedade()), QVariant());
}

void TF_CteDetalhe::btnPesquisaRemetenteEntidadeClick(QObject*) { pesquisaEntidade(parte(iRemetente)); }
void TF_CteDetalhe::btnPesquisaDestinatarioEntidadeClick(QObject*) { pesquisaEntidade(parte(iDestinatario)); }
void TF_CteDetalhe::btnPesquisaExpedidorClick(QObject*) { pesquisaEntidade(parte(iExpedidor)); }
void TF_CteDetalhe::btnPesquisaRecebdorClick(QObject*) { pesquisaEntidade(parte(iRecebedor)); }
void TF_CteDetalhe::btnPesquisaTomadorEntidadeClick(QObject*) { pesquisaEntidade(parte(iTomador)); }

void TF_CteDetalhe::edtRemetenteEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaRemetenteEntidade);
}
void TF_CteDetalhe::edtDestinatarioEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaDestinatarioEntidade);
}
void TF_CteDetalhe::edtExpedidorEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaExpedidor);
}
void TF_CteDetalhe::edtRecebedorEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaRecebdor);
}
void TF_CteDetalhe::edtTomadorEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaTomadorEntidade);
}

void TF_CteDetalhe::edtRemetenteEntidadeEnter(QObject*) { entraCodigo(parte(iRemetente)); }
void TF_CteDetalhe::edtDestinatarioEntidadeEnter(QObject*) { entraCodigo(parte(iDestinatario)); }
void TF_CteDetalhe::edtExpedidorEntidadeEnter(QObject*) { entraCodigo(parte(iExpedidor)); }
void TF_CteDetalhe::edtRecebedorEntidadeEnter(QObject*) { entraCodigo(parte(iRecebedor)); }

void TF_CteDetalhe::edtRemetenteEntidadeExit(QObject*) { saiCodigo(parte(iRemetente)); }
void TF_CteDetalhe::edtDestinatarioEntidadeExit(QObject*) { saiCodigo(parte(iDestinatario)); }
void TF_CteDetalhe::edtExpedidorEntidadeExit(QObject*) { saiCodigo(parte(iExpedidor)); }
void TF_CteDetalhe::edtRecebedorEntidadeExit(QObject*) { saiCodigo(parte(iRecebedor)); }
void TF_CteDetalhe::edtTomadorEntidadeExit(QObject*) { saiCodigo(parte(iTomador)); }

void TF_CteDetalhe::atualizaDadosRemetente() { atualizaDados(parte(iRemetente)); }
void TF_CteDetalhe::atualizaDadosDestinatario() { atualizaDados(parte(iDestinatario)); }
void TF_CteDetalhe::atualizaDadosExpedidor() { atualizaDados(parte(iExpedidor)); }
void TF_CteDetalhe::atualizaDadosRecebedor() { atualizaDados(parte(iRecebedor)); }
void TF_CteDetalhe::atualizaDadosTomador() { atualizaDados(parte(iTomador)); }

// The payer is one of the parties (sender, shipper, receiver, addressee) or another entity;
// only the last three let its own entity be typed.
void TF_CteDetalhe::rdgPapelTomadorPropertiesChange(QObject*)
{
    // Without this test, moving to another CT-e or opening one would go through the clearing below
    // and empty a stored payer.
    if (!exibindo() || !editando())
        return;
    const int papel = rdgPapelTomador->ItemIndex();
    // With no role chosen the index is -1: the payer's fields are locked like those of roles 0 and
    // 1, but nothing is cleared because of the next test.
    const bool proprio = papel == 2 || papel == 3 || papel == 4;
    pnlDadosTomador->setEnabled(proprio);
    edtTomadorEntidade->setReadOnly(!proprio);
    edtTomadorEntidade->setColor(proprio ? ui::clWindow : ui::clMenu);
    if (papel != 0 && papel != 1)
        return;
    // For roles 0 and 1 the payer's own entity, name and address are emptied, so that the row does
    // not name an entity that was typed under another role.
    for (const char* coluna : {"TOMADOR_CODIGO_ENTIDADE", "NOME_TOMADOR_ENT", "TOMADOR_CEP", "TOMADOR_LOGRADOURO",
                               "TOMADOR_NUMERO", "TOMADOR_BAIRRO", "TOMADOR_CIDADE", "TOMADOR_UF", "TOMADOR_PAIS",
                               "TOMADOR_ID_ENTIDADE"})
        campo(coluna).Clear();
}

// ---- Address types and delivery places ----

void TF_CteDetalhe::mudaTipoEndereco(ParteCte& p)
{
    // The group also reports the list closing under it.
    if (!exibindo() || !Cte().Active())
        return;
    const ColunasParteCte& c = *p.colunas;
    const int indice = p.tipo->ItemIndex();
    p.painel->setVisible(indice > 0);
    // While only viewing, the other parties stop at the visibility just set. The sender goes on to
    // its panels and colours; its columns stay as they are, since the writing steps ask for
    // editing themselves.
    if (!editando() && &c != &kRemetente)
        return;
    if (editando()) {
        if (indice == 0) {
            defineNumero(campo(c.tipo()), qint64(0));
            // With the entity's own address there is no place to type, so the edit is detached
            // from any column.
            p.local->setDataField(QString());
            defineNumero(campo(c.propriedade()), QVariant());
            defineNumero(campo(c.localEntrega()), QVariant());
            p.painel->hide();
        } else if (indice == 1) {
            defineNumero(campo(c.tipo()), qint64(1));
            p.local->setDataField(QLatin1String(c.localEntrega()));
            // Only one place can apply at a time. Clearing the other kind's id before
            // atualizaDados runs keeps the procedure from receiving both a delivery place and a
            // property.
            defineNumero(campo(c.propriedade()), QVariant());
            p.painel->hide();
            p.rotulo->setCaption(QStringLiteral("Local"));
        } else if (indice == 2) {
            defineNumero(campo(c.tipo()), qint64(2));
            p.local->setDataField(QLatin1String(c.propriedade()));
            defineNumero(campo(c.localEntrega()), QVariant());
            p.painel->show();
            p.rotulo->setCaption(QStringLiteral("Propriedade"));
        }
    }
    // The list of delivery places shows for type 1, and also when no type is chosen and the index
    // is -1. The panel with the code edit shows for type 2 only.
    p.painelLocalEntrega->setVisible(indice != 0 && indice != 2);
    p.painel->setVisible(indice == 2);
    // A CT-e whose FECHADO is not 0 keeps its stored snapshot, even if the entity's address has
    // changed in the register since.
    if (numeroOuZero(campo("FECHADO")) == 0)
        atualizaDados(p);
    // Comes after atualizaDados on purpose: for a new place it empties the address, and a snapshot
    // fetched afterwards would fill it again.
    configEditsEndereco(p.aba);
}

void TF_CteDetalhe::rgRementeTipoEnderecoPropertiesChange(QObject*) { mudaTipoEndereco(parte(iRemetente)); }
void TF_CteDetalhe::rdgDestinatarioEndTipoPropertiesChange(QObject*) { mudaTipoEndereco(parte(iDestinatario)); }
void TF_CteDetalhe::cxDBRadioGroup2PropertiesChange(QObject*) { mudaTipoEndereco(parte(iExpedidor)); }
void TF_CteDetalhe::rdgRecebedorEndTipoPropertiesChange(QObject*) { mudaTipoEndereco(parte(iRecebedor)); }
void TF_CteDetalhe::rdgTomadorEndTipoPropertiesChange(QObject*) { mudaTipoEndereco(parte(iTomador)); }

void TF_CteDetalhe::rdgTomadorEndTipoClick(QObject*)
{
    // The payer's two panels exclude each other here: type 1 shows the list of delivery places,
    // any other type shows the panel with the code edit.
    const bool localEntrega = rdgTomadorEndTipo->ItemIndex() == 1;
    pnlLocalEntregaTOM->setVisible(localEntrega);
    pnlTomadorEndLocal->setVisible(!localEntrega);
    if (!localEntrega)
        configEditsEndereco(tbsTomador);
}

void TF_CteDetalhe::reabreLocais(ParteCte& p)
{
    // Closing first forces the query to run again with the id now in the row; the list would
    // otherwise keep the places of the previous entity.
    p.locais->Close();
    p.locais->Open();
}

void TF_CteDetalhe::Q_LocalEntregaREMBeforeOpen(db::Dataset& DataSet)
{
    // Passes the id as it stands, null included; a comparison with null matches no row in SQL.
    DataSet.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo("REMETENTE_ID_ENTIDADE").Value());
}
void TF_CteDetalhe::Q_LocalEntregaDESTBeforeOpen(db::Dataset& DataSet)
{
    DataSet.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo("DESTINATARIO_ID_ENTIDADE").Value());
}
void TF_CteDetalhe::Q_LocalEntregaEXPBeforeOpen(db::Dataset& DataSet)
{
    DataSet.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo("EXPEDIDOR_ID_ENTIDADE").Value());
}
void TF_CteDetalhe::Q_LocalEntregaRECBeforeOpen(db::Dataset& DataSet)
{
    DataSet.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo("RECEBEDOR_ID_ENTIDADE").Value());
}
void TF_CteDetalhe::Q_LocalEntregaTOMBeforeOpen(db::Dataset& DataSet)
{
    DataSet.ParamByName(QStringLiteral("P_ENTIDADE")).SetValue(campo("TOMADOR_ID_ENTIDADE").Value());
}

// An empty choice converts to 0, so to loockupClose it looks the same as the entry for a new
// place, whose key is 0. The combo numbers do not follow the party order: 5 is the shipper, 4 the
// receiver and 3 the payer.
void TF_CteDetalhe::DBLookupComboBox1CloseUp(QObject*) { loockupClose(DBLookupComboBox1->KeyValue().toDouble()); }
void TF_CteDetalhe::DBLookupComboBox2CloseUp(QObject*) { loockupClose(DBLookupComboBox2->KeyValue().toDouble()); }
void TF_CteDetalhe::DBLookupComboBox5CloseUp(QObject*) { loockupClose(DBLookupComboBox5->KeyValue().toDouble()); }
void TF_CteDetalhe::DBLookupComboBox4CloseUp(QObject*) { loockupClose(DBLookupComboBox4->KeyValue().toDouble()); }
void TF_CteDetalhe::DBLookupComboBox3CloseUp(QObject*) { loockupClose(DBLookupComboBox3->KeyValue().toDouble()); }

void TF_CteDetalhe::loockupClose(double idLocalEntrega)
{
    // The party is taken from the open tab, not from the combo that closed, so this relies on the
    // combo being on the active page.
    ParteCte* p = parteDaAba(pcPrincipal->ActivePage());
    if (!p)
        return;
    // An existing place needs its snapshot, which mudaTipoEndereco fetches. Key 0 must not go that
    // way: atualizaDados turns a returned place id of 0 into null, and novoLocal would no longer
    // see a new place. Only the edits are prepared for it.
    if (idLocalEntrega != 0)
        mudaTipoEndereco(*p);
    else
        configEditsEndereco(p->aba);
}

// The party's combo stands on "NOVO LOCAL ..." while its type is a delivery place.
bool TF_CteDetalhe::novoLocal(ParteCte& p)
{
    // Here null and 0 differ: null is no place chosen, 0 is the new one. The value is read as a
    // QVariant because numeroOuZero would merge the two. For type 1, null gives false, 0 gives
    // true and 37 gives false.
    const QVariant escolhido = campo(p.colunas->localEntrega()).Value();
    return !escolhido.isNull() && escolhido.toDouble() == 0 && numeroOuZero(campo(p.colunas->tipo())) == 1;
}

// Decides whether the CEP and the number can be typed, which is so only for a new delivery place
// of a client, and sets the lookup button, colours and fonts to match. saiCep relies on the
// read-only state set here.
void TF_CteDetalhe::configEditsEndereco(ui::TTabSheet* ActivePage)
{
    ParteCte* p = parteDaAba(ActivePage);
    if (!p)
        return;
    const ColunasParteCte& c = *p->colunas;
    // A delivery place left over from type 1 is dropped once the type is another, so that it can't
    // be saved with an address it does not belong to.
    if (numeroOuZero(campo(c.tipo())) != 1 && editando())
        defineNumero(campo(c.localEntrega()), QVariant());
    // The entity counts as a client when the relationship table holds a row of type 1 for it.
    // Without an id the && stops before the database is asked.
    const bool cliente = !campo(c.id()).IsNull()
                         && BuscaValorCampo(QStringLiteral("ZORVA_VEN.relacionamento_entidade"),
                                            QStringLiteral("id_tipo_entidade"), QStringLiteral("id_entidade"),
                                            QStringLiteral("id_tipo_entidade = 1"), campo(c.id()).Value())
                                    .toInt()
                                == 1;
    const bool novo = novoLocal(*p) && cliente;
    p->btnCep->setVisible(novo);
    for (ui::TDBEdit* edit : {p->cep, p->numero}) {
        edit->setReadOnly(!novo);
        edit->setColor(novo ? ui::clWhite : ui::clMenu);
        defineFonte(edit, novo ? ui::clBlack : ui::clNavy, !novo);
    }
    // From here on the row is changed, so viewing a CT-e must end at this point.
    if (!novo || !editando())
        return;
    // A new place starts from a blank address, without the data of the place or entity shown
    // before. This happens on every call while the party stands on a new place and is being
    // edited, so an address already typed is emptied as well.
    for (int i : {pCep, pNumero, pNomeCidade, pNomePais, pEndereco, pBairro, pUf})
        campo(c.coluna(i)).SetValue(QString());
}

// ---- Places and properties searched by code ----

void TF_CteDetalhe::pesquisaLocal(ParteCte& p)
{
    const ColunasParteCte& c = *p.colunas;
    // The queries filter by the entity, so without one there is nothing to list, and the user is
    // asked for it first.
    if (numeroOuZero(campo(c.id())) <= 0) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Informe um %1 para poder escolher o endereço!")
                           .arg(QString::fromUtf8(c.palavra)),
                       ui::mtInformation, ui::mbOK);
        return;
    }
    const qint64 id = campo(c.id()).AsInteger();
    const int tipo = int(numeroOuZero(campo(c.tipo())));
    if (tipo == 1)
        SQL = sqlLocaisEntrega(id);
    else if (tipo == 2)
        SQL = sqlPropriedades(id, &c == &kTomador ? QStringLiteral("´Código") : QStringLiteral("Código"));
    else
        return;
    Console().btnPesquisa(SQL, p.local, true);
}

void TF_CteDetalhe::saiLocal(ParteCte& p)
{
    // For the entity's own address the edit is tied to no column, so there may be no field at all.
    // An empty code also leaves the snapshot as it is.
    if (p.local->Field() && !p.local->Field()->IsNull())
        atualizaDados(p);
}

void TF_CteDetalhe::btnPesquisaRemetenteLocalPropriedadeClick(QObject*) { pesquisaLocal(parte(iRemetente)); }
void TF_CteDetalhe::btnPesquisaDestinatarioLocalPropriedadeClick(QObject*) { pesquisaLocal(parte(iDestinatario)); }
void TF_CteDetalhe::SpeedButton2Click(QObject*) { pesquisaLocal(parte(iExpedidor)); }
void TF_CteDetalhe::SpeedButton1Click(QObject*) { pesquisaLocal(parte(iRecebedor)); }
void TF_CteDetalhe::btnPesquisaTomadorLocalPropriedadeClick(QObject*) { pesquisaLocal(parte(iTomador)); }

void TF_CteDetalhe::edtRemetenteLocalPropriedadeExit(QObject*) { saiLocal(parte(iRemetente)); }
void TF_CteDetalhe::edtDestinatarioLocalPropriedadeExit(QObject*) { saiLocal(parte(iDestinatario)); }
void TF_CteDetalhe::DBEdit2Exit(QObject*) { saiLocal(parte(iExpedidor)); }
void TF_CteDetalhe::edtRecebedorLocalPropriedadeExit(QObject*) { saiLocal(parte(iRecebedor)); }
void TF_CteDetalhe::edtTomadorLocalPropriedadeExit(QObject*) { saiLocal(parte(iTomador)); }

// ---- New delivery places typed by CEP ----

void TF_CteDetalhe::pesquisaCEP(const QString& newCEP, QString& cep, QString& endereco, QString& cidade,
                                QString& bairro, QString& uf, QString& pais, double& id_cidade)
{
    // The zorva:: prefix is needed: inside the class the plain name finds this method and hides
    // the free function.
    const TEnderecoCEP achado = zorva::pesquisaCEP(*F_CEP, newCEP);
    // Copies the result into the caller's variables; both lists must keep the same order, since
    // all but the last are strings and a swap would compile.
    std::tie(cep, endereco, cidade, bairro, uf, pais, id_cidade)
        = std::tuple{achado.cep, achado.endereco, achado.cidade, achado.bairro, achado.uf, achado.pais,
                     achado.id_cidade};
}

// The address of the CEP (empty: the configured source's search) into the party's columns; with
// no lookup they are emptied.
void TF_CteDetalhe::escreveEnderecoCep(ParteCte& p, bool consulta, const QString& newCEP)
{
    const ColunasParteCte& c = *p.colunas;
    QString cep, endereco, cidade, bairro, uf, pais;
    double idCidade = 0;
    // Without a lookup the strings stay empty, and writing them below is what empties the address.
    if (consulta)
        pesquisaCEP(newCEP, cep, endereco, cidade, bairro, uf, pais, idCidade);
    const std::pair<int, QString> valores[]
        = {{pCep, cep}, {pEndereco, endereco}, {pNomeCidade, cidade}, {pBairro, bairro}, {pUf, uf}};
    for (const auto& [parametro, texto] : valores)
        campo(c.coluna(parametro)).SetValue(texto);
    // The number is the one part of the address that a CEP does not give, so the focus goes there
    // next.
    focaSePuder(p.numero);
}

void TF_CteDetalhe::saiCep(ParteCte& p)
{
    // The edit is writable only for a new place. Leaving it in any other state must not replace
    // the snapshot of an existing address.
    if (p.cep->ReadOnly() || !novoLocal(p))
        return;
    const QString cep = campo(p.colunas->coluna(pCep)).AsString().trimmed();
    const bool digitado = !cepVazio(cep);
    // A CEP that was emptied also empties the street, city, district and state, so they can't
    // remain from the previous CEP.
    escreveEnderecoCep(p, digitado, cep);
    // The route depends on the city, which has just been written, so this must follow the address.
    // Only the shipper and the receiver have the switch on.
    if (digitado && p.colunas->cepMudaRota)
        localizaRotaDefault();
}

void TF_CteDetalhe::clicaCep(ParteCte& p)
{
    // The empty CEP asks for a search instead of the lookup of a given code.
    if (novoLocal(p))
        escreveEnderecoCep(p, true, QString());
}

void TF_CteDetalhe::edtRemetenteCepExit(QObject*) { saiCep(parte(iRemetente)); }
void TF_CteDetalhe::edtDestinatarioCepExit(QObject*) { saiCep(parte(iDestinatario)); }
void TF_CteDetalhe::edtExpedidorCEPExit(QObject*) { saiCep(parte(iExpedidor)); }
void TF_CteDetalhe::edtRecebedorCEPExit(QObject*) { saiCep(parte(iRecebedor)); }
void TF_CteDetalhe::edtTomadorCepExit(QObject*) { saiCep(parte(iTomador)); }

void TF_CteDetalhe::btnCEPClick(QObject*) { clicaCep(parte(iRemetente)); }
void TF_CteDetalhe::btnCepDestClick(QObject*) { clicaCep(parte(iDestinatario)); }
void TF_CteDetalhe::btnCepExpClick(QObject*) { clicaCep(parte(iExpedidor)); }
void TF_CteDetalhe::btnCepRecClick(QObject*) { clicaCep(parte(iRecebedor)); }
void TF_CteDetalhe::btnCepTomClick(QObject*) { clicaCep(parte(iTomador)); }

// ---- Pick-up address ----

void TF_CteDetalhe::chkRetiradaDiferenteClick(QObject*)
{
    // Events raised while the form is not showing a CT-e are ignored; otherwise an unticked box
    // could clear the pick-up columns.
    if (!exibindo())
        return;
    const bool diferente = chkRetiradaDiferente->isChecked();
    // Unticking the box drops the separate pick-up address at once. While viewing, only the state
    // of the edits changes.
    if (!diferente && editando()) {
        for (const char* coluna : {"RETIRADA_CNPJ", "RETIRADA_RAZAO_SOCIAL", "RETIRADA_ENDERECO", "RETIRADA_NUMERO",
                                   "RETIRADA_BAIRRO", "RETIRADA_CIDADE", "RETIRADA_UF", "RETIRADA_CEP"})
            campo(coluna).Clear();
    }
    for (ui::TDBEdit* edit : {edtRetiradaCNPJ, edtRetiradaRazaoSocial, edtRetiradaEndereco, edtRetiradaNumero,
                              edtRetiradaBairro, EdtRetiradaCEP}) {
        edit->setReadOnly(!diferente);
        edit->setColor(diferente ? ui::clWindow : ui::clMenu);
    }
    // The city and the state are filled by the CEP lookup and stay read-only even when a separate
    // pick-up address is given.
    for (ui::TDBEdit* edit : {edtRetiradaCidade, edtRetiradaUF}) {
        edit->setReadOnly(true);
        edit->setColor(ui::clMenu);
        if (diferente)
            edit->setEnabled(false);
    }
    sbPesquisaCEP->setEnabled(diferente);
}

void TF_CteDetalhe::pcDestinatarioChange(QObject*)
{
    // Sets the edits to match the check box when their page comes up, since the box may have
    // changed without a click.
    if (pcDestinatario->ActivePage() == tbsLocalEntregaDestinatario)
        chkRetiradaDiferenteClick(chkRetiradaDiferente);
}

// The address the postal-code service found, and the number to type next.
void TF_CteDetalhe::preencheRetirada(bool comCep)
{
    // Reads the data that F_CEP holds from its last search, so it must be called right after a
    // search or lookup that returned 0.
    const TDadosCEP& dados = F_CEP->Dados;
    // The search button needs the CEP written as well, because the user may have found it by
    // address. On leaving the CEP edit the column already holds what was typed.
    if (comCep)
        campo("RETIRADA_CEP").SetValue(dados.CEP);
    const std::pair<const char*, QString> valores[] = {
        {"RETIRADA_ENDERECO", dados.Endereco}, {"RETIRADA_BAIRRO", dados.Bairro}, {"RETIRADA_CIDADE", dados.Municipio},
        {"RETIRADA_UF", dados.UF}, {"RETIRADA_CIDADE_COD_IBGE", dados.CodigoMunicipio}};
    for (const auto& [coluna, valor] : valores)
        campo(coluna).SetValue(valor);
    focaSePuder(edtRetiradaNumero);
}

// The service's failure, shown with the focus back in the CEP.
void TF_CteDetalhe::recusaCepRetirada(int resultado)
{
    // -1 is a CEP that does not exist; every other failure that gets here is reported as a
    // communication error.
    ui::MessageDlg(resultado == -1 ? QStringLiteral("CEP não encontrado!") : QStringLiteral("Falha na Comunicação!"),
                   ui::mtError, ui::mbOK);
    focaSePuder(EdtRetiradaCEP);
}

void TF_CteDetalhe::sbPesquisaCEPClick(QObject*)
{
    if (!sbPesquisaCEP->isEnabled())
        return;
    const int resultado = F_CEP->Pesquisa();
    // The fields can only be written with the row in edit mode. This also happens when the search
    // brings no address.
    if (!editando())
        Cte().Edit();
    // -2 ends the action with no message and no change to the address.
    if (resultado == -2)
        return;
    if (resultado != 0)
        return recusaCepRetirada(resultado);
    preencheRetirada(true);
}

void TF_CteDetalhe::EdtRetiradaCEPExit(QObject*)
{
    if (!editando())
        return;
    // The mask alone is no CEP: nothing to look up.
    const QString cep = campo("RETIRADA_CEP").AsString().trimmed();
    if (cepVazio(cep))
        return;
    // Looks up the typed CEP directly, without the search window that the button uses.
    const int resultado = F_CEP->Consulta(cep);
    if (resultado != 0) {
        recusaCepRetirada(resultado);
        // Stops the rest of the exit after the message has been shown and the focus sent back to
        // the CEP, so the user does not move on with an address that does not match it.
        throw ui::Abort();
    }
    preencheRetirada(false);
}

} // namespace zorva
