// The address groups and the parties "Expedidor" and "Recebedor": the party's address on the
// CT-e, the new address (postal code, number, type, rural property, the entity's registered
// address), the new party and their items.
#include "Apoio.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "cce/U_CartaCorrecaoEletronicaCTe.h"
#include "cte/U_CteApoio.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/NumEdit.h"
#include "shell/U_CEP.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

// A party's columns in the CT-e row and the codes of its address fields in the field table.
struct Parte {
    // Compared as UTF-8 with the text of grupo(), accents included, so it must match the group
    // name character for character.
    const char* grupo;
    // Ends in the underscore, so a column name is just prefix plus suffix: "REMETENTE_" and "CEP"
    // give REMETENTE_CEP.
    const char* prefixo;
    // The suffixes from here to propriedade differ from party to party and are used for reading
    // the CT-e row; those that are the same everywhere, such as BAIRRO or UF, are written out in
    // the methods.
    const char* rua;
    const char* ibge;
    const char* propriedade;
    // These three suffixes name the field when itensEndereco writes an item. They are kept apart
    // from the reading suffixes because the two can differ: the Recebedor is read from
    // RECEBEDOR_ID_PROPRIEDADE but written as RECEBEDOR_ID_PROPRIEDADE_RURAL.
    const char* campoRua;
    const char* campoIbge;
    const char* campoPropriedade;
};

// Recebedor and Expedidor appear twice, once as an address group and once as the whole party. Both
// rows carry the same prefix and columns, so the address code treats them alike, and only the
// entity methods tell them apart by the group name.
const Parte kPartes[] = {
    {"Endereço Destinatário", "DESTINATARIO_", "LOGRADOURO", "CIDADE_COD_IBGE", "ID_PROPRIEDADE", "LOGRADOURO",
     "CIDADE_COD_IBGE", "ID_PROPRIEDADE"},
    {"Endereço Remetente", "REMETENTE_", "LOGRADOURO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL", "LOGRADOURO",
     "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
    {"Endereço Recebedor", "RECEBEDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE", "ENDERECO",
     "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
    {"Recebedor", "RECEBEDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE", "ENDERECO", "CIDADE_CODIGO_IBGE",
     "ID_PROPRIEDADE_RURAL"},
    {"Endereço Tomador", "TOMADOR_", "LOGRADOURO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL", "LOGRADOURO",
     "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
    {"Endereço Expedidor", "EXPEDIDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE", "ENDERECO",
     "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE"},
    {"Expedidor", "EXPEDIDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE", "ENDERECO", "CIDADE_CODIGO_IBGE",
     "ID_PROPRIEDADE"},
};

// Linear search over the static table, so the pointer stays valid for the whole run. A group with
// no address gives nullptr, which each caller must test before using the prefix.
const Parte* parteDoGrupo(const QString& grupo)
{
    for (const Parte& p : kPartes)
        if (grupo == QString::fromUtf8(p.grupo))
            return &p;
    return nullptr;
}

// Object name and title of each label of the current address. The names are also the keys that
// limparEnderecoAtual and carregarEnderecoAtual pass to rotulo(), so a rename here has to be made
// there too. The list's size also sets the row of the radio group below the labels.
const QList<std::pair<QString, QString>> kRotulosEndereco = {
    {QStringLiteral("lblCEPAtual"), QStringLiteral("CEP")},
    {QStringLiteral("lblEnderecoAtual"), QStringLiteral("Endereço")},
    {QStringLiteral("lblNumeroAtual"), QStringLiteral("Número")},
    {QStringLiteral("lblBairroAtual"), QStringLiteral("Bairro")},
    {QStringLiteral("lblCidadeAtual"), QStringLiteral("Cidade")},
    {QStringLiteral("UFAtual"), QStringLiteral("UF")},
    {QStringLiteral("lblPaisAtual"), QStringLiteral("País")},
    {QStringLiteral("lblEntidadeEnderecoAtual"), QStringLiteral("Entidade")},
};

// The position in this list is the code kept in TIPO_ENDERECO: 0, 1 and 2. Reordering it would
// change the meaning of stored values and break the test for index 2 that shows the rural property
// panel.
const QStringList kTiposEndereco = {QStringLiteral("Principal"), QStringLiteral("Local Entrega"),
                                    QStringLiteral("Propriedade Rural")};

// The placeholder names are the link to the C++ side: dadosEntidade binds four of them as input,
// and enderecoDoProcedimento and carregarEntidadeNova read results back by the same names.
const QString kBuscaDadosEntidade = QStringLiteral(
    "BEGIN ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE(:p_idEntidade, :p_RazaoSocial, :p_Fantasia, :p_CNPJ, :p_CPF, "
    ":p_Inscricao, :p_RG, :p_endereco, :p_bairro, :p_NomeCidade, :p_cep, :p_uf, :p_numero, :p_complemento, "
    ":p_uf_ibge, :p_nome_pais, :p_pais_ibge, :p_fone, :p_cidade_ibge, :p_tipo_endereco, :p_id_local_entrega, "
    ":p_id_propriedade_rural, :p_email); END;");

// No choice is reported as -1, so that it stays distinct from 0, which is the first type,
// "Principal".
double tipoEscolhido(const ui::TRadioGroup* grupo)
{
    return grupo->ItemIndex() < 0 ? -1 : grupo->ItemIndex();
}

} // namespace

// Builds the current address on one side and the editable new one on the other, and connects the
// events only after every control exists. It has to run before the clearing and loading methods,
// which use these controls without testing them.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaEndereco()
{
    QHBoxLayout* l = cce_item::lados(pnlCampoComposto);
    pnlEnderecoAtual = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlEnderecoAtual"), rotulos_, kRotulosEndereco);
    rdgEnderecoAtual = new ui::TRadioGroup(pnlEnderecoAtual, QStringLiteral("rdgEnderecoAtual"), QStringLiteral("Tipo Endereço"));
    rdgEnderecoAtual->setItems(kTiposEndereco);
    rdgEnderecoAtual->setEnabled(false);
    // The cast is unchecked and relies on painelDados having given the panel a grid layout. With
    // eight labels the group goes to row 8, across two columns.
    static_cast<QGridLayout*>(pnlEnderecoAtual->layout())->addWidget(rdgEnderecoAtual, kRotulosEndereco.size(), 0, 1, 2);

    pnlEnderecoNovo = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlEnderecoNovo"));
    auto* g = new QGridLayout(pnlEnderecoNovo);
    // One row counter shared by the lambda, which captures it by reference, and by the widgets
    // added directly with linha++. Adding a row in the middle therefore shifts the later ones by
    // itself.
    int linha = 0;
    // Puts a title in column 0 and up to three widgets in columns 1 to 3. The optional ones are
    // for the search button and the description found for a code.
    const auto campo = [&](const QString& titulo, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        g->addWidget(new ui::TLabel(pnlEnderecoNovo, {}, titulo), linha, 0);
        g->addWidget(a, linha, 1);
        if (b)
            g->addWidget(b, linha, 2);
        if (c)
            g->addWidget(c, linha, 3);
        ++linha;
    };
    const auto edit = [this](const char* nome) { return new ui::TEdit(pnlEnderecoNovo, QString::fromLatin1(nome)); };
    // Codes are identifiers, not amounts, so they take no decimals and no thousands separator:
    // 12345 is not shown as 12.345.
    const auto codigo = [](QWidget* dono, const char* nome) {
        auto* e = new TNumEdit(dono, QString::fromLatin1(nome));
        e->setDecimals(0);
        e->setShowSeparator(false);
        return e;
    };
    rdgTipoEnderecoNovo = new ui::TRadioGroup(pnlEnderecoNovo, QStringLiteral("rdgTipoEnderecoNovo"), QStringLiteral("Tipo Endereço"));
    rdgTipoEnderecoNovo->setItems(kTiposEndereco);
    g->addWidget(rdgTipoEnderecoNovo, linha++, 0, 1, 4);
    edtEntidadeEnderecoNovo = codigo(pnlEnderecoNovo, "edtEntidadeEnderecoNovo");
    btnEntidadeEnderecoNovo = new ui::TSpeedButton(pnlEnderecoNovo, QStringLiteral("btnEntidadeEnderecoNovo"), QStringLiteral("..."));
    lblEntidadeEnderecoNovo = new ui::TLabel(pnlEnderecoNovo, QStringLiteral("lblEntidadeEnderecoNovo"));
    campo(QStringLiteral("Entidade"), edtEntidadeEnderecoNovo, btnEntidadeEnderecoNovo, lblEntidadeEnderecoNovo);
    edtCepNovo = edit("edtCepNovo");
    btnCepNovo = new ui::TSpeedButton(pnlEnderecoNovo, QStringLiteral("btnCepNovo"), QStringLiteral("..."));
    campo(QStringLiteral("CEP"), edtCepNovo, btnCepNovo);
    campo(QStringLiteral("Endereço"), edtEnderecoNovo = edit("edtEnderecoNovo"));
    campo(QStringLiteral("Número"), edtNumeroNovo = edit("edtNumeroNovo"));
    campo(QStringLiteral("Bairro"), edtBairroNovo = edit("edtBairroNovo"));
    campo(QStringLiteral("Cidade"), edtCidadeNovo = edit("edtCidadeNovo"));
    campo(QStringLiteral("UF"), edtUFNovo = edit("edtUFNovo"));
    campo(QStringLiteral("País"), edtPaisNovo = edit("edtPaisNovo"));
    // These texts come from the CEP search or from the entity's registered address, so the user
    // cannot type over them. The CEP and the number stay editable.
    for (ui::TEdit* e : {edtEnderecoNovo, edtBairroNovo, edtCidadeNovo, edtUFNovo, edtPaisNovo})
        e->setReadOnly(true);
    // The property's label, edit, button and name share one panel so that they can be shown or
    // hidden together according to the address type.
    pnlPropriedadeRural = new ui::TPanel(pnlEnderecoNovo, QStringLiteral("pnlPropriedadeRural"));
    auto* p = new QHBoxLayout(pnlPropriedadeRural);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(new ui::TLabel(pnlPropriedadeRural, {}, QStringLiteral("Propriedade")));
    p->addWidget(edtPropriedade = codigo(pnlPropriedadeRural, "edtPropriedade"));
    p->addWidget(btnPropriedade = new ui::TSpeedButton(pnlPropriedadeRural, QStringLiteral("btnPropriedade"), QStringLiteral("...")));
    p->addWidget(lblPropriedade = new ui::TLabel(pnlPropriedadeRural, QStringLiteral("lblPropriedade")), 1);
    g->addWidget(pnlPropriedadeRural, linha++, 0, 1, 4);
    l->addWidget(pnlEnderecoNovo);

    rdgTipoEnderecoNovo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::rdgTipoEnderecoNovoClick);
    btnCepNovo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnCepNovoClick);
    edtCepNovo->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtCepNovoExit);
    edtNumeroNovo->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNumeroNovoExit);
    btnPropriedade->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPropriedadeClick);
    edtPropriedade->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtPropriedadeExit);
    btnEntidadeEnderecoNovo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnEntidadeEnderecoNovoClick);
    edtEntidadeEnderecoNovo->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtEntidadeEnderecoNovoExit);
    cce_item::ligaF3(edtCepNovo, btnCepNovo);
    cce_item::ligaF3(edtPropriedade, btnPropriedade);
    cce_item::ligaF3(edtEntidadeEnderecoNovo, btnEntidadeEnderecoNovo);
}

// Clears the record and the labels together. carregarEnderecoAtual reads the label texts back into
// the record, so captions left from another item would otherwise end up in it.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparEnderecoAtual()
{
    rEnderecoAtual = {};
    for (const auto& [nome, titulo] : kRotulosEndereco)
        rotulo(nome)->setCaption({});
    rdgEnderecoAtual->setItemIndex(-1);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparEnderecoNovo()
{
    // Switched off before the type is reset below, so that a click event raised by setItemIndex
    // cannot reload the address being cleared. It stays off until carregarEnderecoNovo finishes.
    ativaEventoTipoEndereco = false;
    rEnderecoNovo = {};
    for (ui::TEdit* e : {edtCepNovo, edtEnderecoNovo, edtNumeroNovo, edtBairroNovo, edtCidadeNovo, edtUFNovo, edtPaisNovo})
        e->clear();
    edtPropriedade->setValue(0);
    lblPropriedade->setCaption({});
    rdgTipoEnderecoNovo->setItemIndex(-1);
    // Hidden explicitly because rdgTipoEnderecoNovoClick leaves the panel as it is when the index
    // is negative.
    pnlPropriedadeRural->hide();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparEntidadeAtual()
{
    rEntidadeAtual = {};
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparEntidadeNova()
{
    rEntidadeNova = {};
}

// Works in two passes: the CT-e columns go to the labels, then the label texts go into
// rEnderecoAtual. Codes that have no label, such as the IBGE ones, go straight to the record. For
// a group outside the table only the second pass runs.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarEnderecoAtual()
{
    if (const Parte* p = parteDoGrupo(grupo())) {
        const QString prefixo = QString::fromLatin1(p->prefixo);
        const auto coluna = [&](const char* sufixo) { return campoCTe(prefixo + QLatin1String(sufixo)); };
        const auto mostra = [this](const char* nome, const QVariant& v) { rotulo(QString::fromLatin1(nome))->setCaption(v.toString()); };
        mostra("lblCEPAtual", coluna("CEP"));
        mostra("lblEnderecoAtual", coluna(p->rua));
        mostra("lblNumeroAtual", coluna("NUMERO"));
        mostra("lblBairroAtual", coluna("BAIRRO"));
        mostra("lblCidadeAtual", coluna("CIDADE"));
        mostra("UFAtual", coluna("UF"));
        mostra("lblPaisAtual", coluna("PAIS"));
        rotulo(QStringLiteral("lblEntidadeEnderecoAtual"))
            ->setCaption(coluna("ID_ENTIDADE").toString() + QStringLiteral(" - ") + coluna("RAZAO_SOCIAL").toString());
        const QVariant tipo = coluna("TIPO_ENDERECO");
        // A null type is tested first because toInt() would turn it into 0 and select "Principal"
        // for a CT-e that has no type.
        rdgEnderecoAtual->setItemIndex(tipo.isNull() ? -1 : tipo.toInt());
        rEnderecoAtual.codigoPaisIBGE = coluna("PAIS_CODIGO_IBGE").toDouble();
        rEnderecoAtual.codigoIBGE = coluna(p->ibge).toDouble();
        // A null column converts to 0, so both null and zero leave idPropriedade at the value it
        // had before instead of recording property 0.
        if (coluna(p->propriedade).toDouble() != 0)
            rEnderecoAtual.idPropriedade = coluna(p->propriedade).toDouble();
        rEnderecoAtual.idEntidade = coluna("ID_ENTIDADE").toDouble();
    }
    rEnderecoAtual.cep = rotulo(QStringLiteral("lblCEPAtual"))->text();
    rEnderecoAtual.endereco = rotulo(QStringLiteral("lblEnderecoAtual"))->text();
    rEnderecoAtual.numero = rotulo(QStringLiteral("lblNumeroAtual"))->text();
    rEnderecoAtual.bairro = rotulo(QStringLiteral("lblBairroAtual"))->text();
    rEnderecoAtual.descricaoPais = rotulo(QStringLiteral("lblPaisAtual"))->text();
    rEnderecoAtual.descricaoCidade = rotulo(QStringLiteral("lblCidadeAtual"))->text();
    rEnderecoAtual.uf = rotulo(QStringLiteral("UFAtual"))->text();
    // Taken from the radio group, so a missing type becomes -1 by the same rule that the new
    // address follows, and the two compare as equal.
    rEnderecoAtual.tipoEndereco = tipoEscolhido(rdgEnderecoAtual);
}

// Copies the visible texts only. The IBGE codes, entity, property and type are not in these edits
// and must be set by the caller.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::leEnderecoNovoDasEdicoes()
{
    rEnderecoNovo.cep = edtCepNovo->text();
    rEnderecoNovo.endereco = edtEnderecoNovo->text();
    rEnderecoNovo.numero = edtNumeroNovo->text();
    rEnderecoNovo.bairro = edtBairroNovo->text();
    rEnderecoNovo.descricaoPais = edtPaisNovo->text();
    rEnderecoNovo.descricaoCidade = edtCidadeNovo->text();
    rEnderecoNovo.uf = edtUFNovo->text();
}

// Starts the new address as the one on the CT-e, then runs the exit handlers of the property and
// of the entity as if the user had left those fields. When there is an entity, its registered
// address replaces the texts loaded here.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarEnderecoNovo()
{
    const Parte* p = parteDoGrupo(grupo());
    if (p) {
        const QString prefixo = QString::fromLatin1(p->prefixo);
        const auto coluna = [&](const char* sufixo) { return campoCTe(prefixo + QLatin1String(sufixo)); };
        edtCepNovo->setText(coluna("CEP").toString());
        edtEnderecoNovo->setText(coluna(p->rua).toString());
        edtNumeroNovo->setText(coluna("NUMERO").toString());
        edtBairroNovo->setText(coluna("BAIRRO").toString());
        edtCidadeNovo->setText(coluna("CIDADE").toString());
        edtUFNovo->setText(coluna("UF").toString());
        edtPaisNovo->setText(coluna("PAIS").toString());
        edtPropriedade->setValue(coluna(p->propriedade).toDouble());
        // A type already chosen is kept, since rdgTipoEnderecoNovoClick calls this method right
        // after the user's choice. Only with none chosen does the CT-e's type apply, and the flag
        // goes off first so that setting it does not lead back into this method.
        if (rdgTipoEnderecoNovo->ItemIndex() < 0) {
            ativaEventoTipoEndereco = false;
            const QVariant tipo = coluna("TIPO_ENDERECO");
            rdgTipoEnderecoNovo->setItemIndex(tipo.isNull() ? -1 : tipo.toInt());
        }
        rEnderecoNovo.codigoPaisIBGE = coluna("PAIS_CODIGO_IBGE").toDouble();
        rEnderecoNovo.codigoIBGE = coluna(p->ibge).toDouble();
        rEnderecoNovo.idEntidade = coluna("ID_ENTIDADE").toDouble();
    }
    // Must follow the block above, because it reads what that block has just put in the edits.
    leEnderecoNovoDasEdicoes();
    rEnderecoNovo.idPropriedade = edtPropriedade->Value();
    rEnderecoNovo.tipoEndereco = tipoEscolhido(rdgTipoEnderecoNovo);
    // Anything not positive becomes 0, which the entity's exit handler takes as no entity instead
    // of searching for it.
    edtEntidadeEnderecoNovo->setValue(rEnderecoNovo.idEntidade > 0 ? rEnderecoNovo.idEntidade : 0);
    // Needs rEnderecoNovo.idEntidade already loaded, because the property is looked up within that
    // entity. An edit at 0 turns the idPropriedade set above into -1.
    edtPropriedadeExit(edtPropriedade);
    edtEntidadeEnderecoNovoExit(edtEntidadeEnderecoNovo);
    // From here on a change of type is taken as the user's and reloads the address.
    ativaEventoTipoEndereco = true;
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::rdgTipoEnderecoNovoClick(QObject*)
{
    // Done before the flag is tested, so the panel also follows a type set by the program. Index 2
    // is "Propriedade Rural"; 0 and 1 hide the panel.
    if (rdgTipoEnderecoNovo->ItemIndex() >= 0)
        pnlPropriedadeRural->setVisible(rdgTipoEnderecoNovo->ItemIndex() == 2);
    if (!ativaEventoTipoEndereco)
        return;
    // The order matters. Loading may bring in the entity's address of type 0, and the search that
    // follows replaces it with the one of the chosen type: picking index 2 ends with the lookup
    // made for type 2 and the property in the record.
    carregarEnderecoNovo();
    buscarEnderecoEntidade();
    // Repeated because a failed search clears the form and sets the property edit to 0; this call
    // then brings the label and idPropriedade, which becomes -1, into line with it.
    edtPropriedadeExit(edtPropriedade);
}

// The reverse of leEnderecoNovoDasEdicoes: record to edits, texts only. The type and the property
// controls are left alone.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::mostraEnderecoNovo()
{
    edtCepNovo->setText(rEnderecoNovo.cep);
    edtEnderecoNovo->setText(rEnderecoNovo.endereco);
    edtNumeroNovo->setText(rEnderecoNovo.numero);
    edtBairroNovo->setText(rEnderecoNovo.bairro);
    edtCidadeNovo->setText(rEnderecoNovo.descricaoCidade);
    edtUFNovo->setText(rEnderecoNovo.uf);
    edtPaisNovo->setText(rEnderecoNovo.descricaoPais);
}

namespace {

// The entity's names, documents, phone and the address of the type, through the database.
std::unique_ptr<db::Query> dadosEntidade(double idEntidade, double tipo, double propriedade)
{
    // The query object itself is returned because the results live in its bound values, which the
    // callers read by name. A database failure is left for them to catch as DbError.
    auto procedimento = std::make_unique<db::Query>(BaseDados(), kBuscaDadosEntidade);
    procedimento->bind(QStringLiteral("p_idEntidade"), qint64(idEntidade));
    procedimento->bind(QStringLiteral("p_tipo_endereco"), qint64(tipo));
    // The delivery place is passed as 0 for every type, including "Local Entrega"; only the
    // property comes from the caller.
    procedimento->bind(QStringLiteral("p_id_local_entrega"), qint64(0));
    procedimento->bind(QStringLiteral("p_id_propriedade_rural"), qint64(propriedade));
    procedimento->exec();
    return procedimento;
}

// Overwrites the texts and the city code but not the entity, the property, the type or the country
// code. Those survive, so the same record can go through a second lookup with another type.
void enderecoDoProcedimento(const db::Query& q, TEndereco& e)
{
    const auto texto = [&q](const char* nome) { return q.boundValue(QString::fromLatin1(nome)).toString(); };
    e.endereco = texto("p_endereco");
    e.bairro = texto("p_bairro");
    e.descricaoCidade = texto("p_NomeCidade");
    e.cep = texto("p_cep");
    e.uf = texto("p_uf");
    e.numero = texto("p_numero");
    e.descricaoPais = texto("p_nome_pais");
    const QVariant ibge = q.boundValue(QStringLiteral("p_cidade_ibge"));
    e.codigoIBGE = ibge.isNull() ? -1 : ibge.toDouble();
}

} // namespace

// Takes entity, type and property from rEnderecoNovo, so they must be set beforehand. If the
// database refuses, no message is shown: the new address is cleared, which also switches off the
// type event.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::buscarEnderecoEntidade()
{
    try {
        const auto q = dadosEntidade(rEnderecoNovo.idEntidade, rEnderecoNovo.tipoEndereco, rEnderecoNovo.idPropriedade);
        enderecoDoProcedimento(*q, rEnderecoNovo);
        mostraEnderecoNovo();
    } catch (const db::DbError&) {
        limparEnderecoNovo();
    }
}

// Brings the registered data of the entity just chosen, using type 0 and no property, and fills
// both the new address and the new party. With no entity it returns without touching either.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarEntidadeNova()
{
    if (rEntidadeNova.idEntidade <= 0)
        return;
    try {
        const auto q = dadosEntidade(rEntidadeNova.idEntidade, 0, 0);
        enderecoDoProcedimento(*q, rEnderecoNovo);
        mostraEnderecoNovo();
        const auto texto = [&q](const char* nome) { return q->boundValue(QString::fromLatin1(nome)).toString(); };
        rEntidadeNova.cnpj = texto("p_CNPJ");
        rEntidadeNova.cpf = texto("p_CPF");
        rEntidadeNova.fone = texto("p_fone");
        rEntidadeNova.IE = texto("p_Inscricao");
        rEntidadeNova.nome = texto("p_RazaoSocial");
        // Comes after the procedure's address has been put in rEnderecoNovo, so the party gets the
        // new address and not the previous one.
        rEntidadeNova.endereco = rEnderecoNovo;
    } catch (const db::DbError&) {
        // Address and party are cleared together, so that a failure does not leave one of them
        // filled from an earlier entity.
        limparEnderecoNovo();
        limparEntidadeNova();
    }
}

// Uses the application's CEP dialog if it exists; otherwise it creates one as a direct child of
// the owner and finds it again on later calls. The owner must be a widget, and Qt destroys the
// dialog along with it.
static TF_CEP& dialogoCep(QObject* dono)
{
    if (F_CEP)
        return *F_CEP;
    auto* proprio = dono->findChild<TF_CEP*>(QString(), Qt::FindDirectChildrenOnly);
    if (!proprio) {
        proprio = new TF_CEP;
        // The flags are passed again because setParent without them resets the window flags, and
        // the dialog would become a plain child drawn inside the form.
        proprio->setParent(qobject_cast<QWidget*>(dono), proprio->windowFlags());
    }
    return *proprio;
}

// Replaces the address with the result of the CEP search, or empties it when the CEP is blank, and
// then updates the record from the edits.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtCepNovoExit(QObject*)
{
    const QString cep = edtCepNovo->text().trimmed();
    double idCidade = 0;
    if (!cep.isEmpty()) {
        const TEnderecoCEP achado = pesquisaCEP(dialogoCep(this), cep);
        edtCepNovo->setText(achado.cep);
        edtEnderecoNovo->setText(achado.endereco);
        edtCidadeNovo->setText(achado.cidade);
        edtBairroNovo->setText(achado.bairro);
        edtUFNovo->setText(achado.uf);
        // The country is taken from the record, not from the search. As descricaoPais is not
        // updated below, it survives a blank CEP and is shown again with the next one.
        edtPaisNovo->setText(rEnderecoNovo.descricaoPais);
        idCidade = achado.id_cidade;
    } else {
        // The number goes too, as it belongs to the street being removed. When a CEP is found, the
        // number already typed is kept.
        for (ui::TEdit* e : {edtCepNovo, edtEnderecoNovo, edtCidadeNovo, edtBairroNovo, edtUFNovo, edtPaisNovo, edtNumeroNovo})
            e->clear();
    }
    rEnderecoNovo.cep = edtCepNovo->text();
    rEnderecoNovo.endereco = edtEnderecoNovo->text();
    rEnderecoNovo.numero = edtNumeroNovo->text();
    rEnderecoNovo.bairro = edtBairroNovo->text();
    rEnderecoNovo.descricaoCidade = edtCidadeNovo->text();
    rEnderecoNovo.uf = edtUFNovo->text();
    // The search returns the system's own city key, while the record needs the IBGE code, hence
    // the query. With idCidade 0 no query is made and the null result becomes -1 below.
    const QVariant ibge = idCidade != 0 ? db::Query::scalar(BaseDados(),
                                                           QStringLiteral("SELECT CODIGO_MUNICIPIO_IBGE FROM ZORVA_FIN.CIDADE "
                                                                          "WHERE ID_CIDADE = :id"),
                                                           {{QStringLiteral("id"), qint64(idCidade)}})
                                        : QVariant();
    rEnderecoNovo.codigoIBGE = ibge.isNull() ? -1 : ibge.toDouble();
    rEnderecoNovo.tipoEndereco = tipoEscolhido(rdgTipoEnderecoNovo);
    // Run last so that the number ends up trimmed: " 120 " copied above becomes "120".
    edtNumeroNovoExit(edtNumeroNovo);
}

// Opens the search with no CEP and hands the chosen one to the exit handler, so a picked CEP and a
// typed one are handled the same way. If an empty CEP comes back, that handler clears the address.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnCepNovoClick(QObject*)
{
    const TEnderecoCEP achado = pesquisaCEP(dialogoCep(this), QString());
    edtCepNovo->setText(achado.cep);
    edtCepNovoExit(edtCepNovo);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNumeroNovoExit(QObject*)
{
    rEnderecoNovo.numero = edtNumeroNovo->text().trimmed();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPropriedadeClick(QObject*)
{
    // Lists only the properties of the entity in the new address, the same condition
    // edtPropriedadeExit applies. The id enters the SQL text as a whole number, formatted from
    // qint64.
    btnPesquisa(QStringLiteral("SELECT P.ID_PROPRIEDADE_RURAL \"Código\", P.NOME \"Descrição\", P.CEP \"Cep\", "
                               "P.ENDERECO \"Endereço\", P.BAIRRO \"Bairro\", P.TELEFONE \"Telefone\" "
                               "FROM ZORVA_PEC.PROPRIEDADE_RURAL P WHERE P.ID_ENTIDADE = %1")
                    .arg(qint64(rEnderecoNovo.idEntidade)),
                edtPropriedade, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtPropriedadeExit(QObject*)
{
    const double codigo = edtPropriedade->Value();
    // Zero means no property and is recorded as -1, without going to the database.
    if (codigo == 0) {
        lblPropriedade->setCaption({});
        rEnderecoNovo.idPropriedade = -1;
        return;
    }
    // Searches by property and entity together, so a code that exists but belongs to another
    // entity does not return a name.
    const QVariant nome = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT NOME FROM ZORVA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :id AND ID_ENTIDADE = :entidade"),
        {{QStringLiteral("id"), qint64(codigo)}, {QStringLiteral("entidade"), qint64(rEnderecoNovo.idEntidade)}});
    if (nome.isNull()) {
        lblPropriedade->setCaption({});
        rEnderecoNovo.idPropriedade = -1;
        aviso(QStringLiteral("Propriedade Rural não Localizada!"), ui::mtWarning);
    }
    lblPropriedade->setCaption(nome.toString());
    rEnderecoNovo.idPropriedade = codigo;
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnEntidadeEnderecoNovoClick(QObject*)
{
    // Calling the handler as a method does not check the button's state, so this test keeps the
    // search closed while the button is disabled.
    if (btnEntidadeEnderecoNovo->isEnabled())
        btnPesquisa(QStringLiteral("SELECT CODIGO_ENTIDADE \"Código\", NOME \"Razão Social\", CPF_CNPJ \"CNPJ\", "
                                   "FANTASIA \"Fantasia\" FROM ZORVA_VEN.V_ENTIDADE"),
                    edtEntidadeEnderecoNovo, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtEntidadeEnderecoNovoExit(QObject*)
{
    const double codigo = edtEntidadeEnderecoNovo->Value();
    // An empty code drops the new party as well, so no entity items are produced from an earlier
    // choice.
    if (codigo == 0) {
        lblEntidadeEnderecoNovo->setCaption({});
        limparEntidadeNova();
        return;
    }
    const QVariant nome = db::Query::scalar(BaseDados(), QStringLiteral("SELECT NOME FROM ZORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :codigo"),
                                            {{QStringLiteral("codigo"), qint64(codigo)}});
    if (nome.isNull()) {
        lblEntidadeEnderecoNovo->setCaption({});
        rEnderecoNovo.idEntidade = -1;
        limparEntidadeNova();
        aviso(QStringLiteral("Entidade não localizada no Sistema!"), ui::mtWarning);
    }
    lblEntidadeEnderecoNovo->setCaption(nome.toString());
    // Must be set before the call below, which returns at once when the id is zero or less.
    rEntidadeNova.idEntidade = codigo;
    carregarEntidadeNova();
}

// Applies to the whole-party groups only; an address group such as "Endereço Recebedor" leaves
// rEntidadeAtual untouched. The prefix comes from the group name itself: "Expedidor" gives
// EXPEDIDOR_.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarEntidadeAtual()
{
    const QString g = grupo();
    if (g != QLatin1String("Recebedor") && g != QLatin1String("Expedidor"))
        return;
    const QString prefixo = g.toUpper() + QLatin1Char('_');
    const auto coluna = [&](const char* sufixo) { return campoCTe(prefixo + QLatin1String(sufixo)); };
    rEntidadeAtual.idEntidade = coluna("ID_ENTIDADE").toLongLong();
    rEntidadeAtual.cnpj = coluna("CNPJ").toString();
    rEntidadeAtual.IE = coluna("INSCRICAO_ESTADUAL").toString();
    rEntidadeAtual.nome = coluna("RAZAO_SOCIAL").toString();
    rEntidadeAtual.cpf = coluna("CPF").toString();
    rEntidadeAtual.fone = coluna("FONE").toString();
    // Depends on carregarEnderecoAtual having run first for the same item.
    rEntidadeAtual.endereco = rEnderecoAtual;
}

// Compares the current and new address records field by field and passes each pair on with its
// field name. Both records must be up to date, because the edits are not read here.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensEndereco()
{
    const Parte* p = parteDoGrupo(grupo());
    if (!p)
        return;
    const QString prefixo = QString::fromLatin1(p->prefixo);
    const auto campo = [&prefixo](const char* sufixo) { return prefixo + QLatin1String(sufixo); };
    const TEndereco& a = rEnderecoAtual;
    const TEndereco& n = rEnderecoNovo;
    // The CEP decides for the whole block: street, district, city, CEP and state go together or
    // not at all. If the CEP stays the same and only the number goes from 12 to 15, just the three
    // calls after the block are made.
    if (a.cep.toUpper() != n.cep.toUpper()) {
        itemCampo(campo(p->campoRua), a.endereco, n.endereco, Comparacao::Maiuscula, 1, 0, true, true);
        itemCampo(campo("BAIRRO"), a.bairro, n.bairro, Comparacao::Maiuscula, 3, 0, true, true);
        itemNumero(campo(p->campoIbge), a.codigoIBGE, n.codigoIBGE, 4, 0, true, true);
        itemCampo(campo("CIDADE"), a.descricaoCidade, n.descricaoCidade, Comparacao::Maiuscula, 5, 0, true, true);
        itemCampo(campo("CEP"), a.cep, n.cep, Comparacao::Maiuscula, 6, 0, true, true);
        itemCampo(campo("UF"), a.uf, n.uf, Comparacao::Maiuscula, 7, 0, true, true);
    }
    // Number, property and type can change within the same CEP, so they are compared whatever the
    // outcome above.
    itemCampo(campo("NUMERO"), a.numero, n.numero, Comparacao::Maiuscula, 2, 0);
    itemNumero(campo(p->campoPropriedade), a.idPropriedade, n.idPropriedade, 8, 0, false);
    itemNumero(campo("TIPO_ENDERECO"), a.tipoEndereco, n.tipoEndereco, 9, 0, false);
}

// Needs a new entity and one of the two whole-party groups. The party's address is not handled
// here but in itensEndereco, whose table also has rows for these groups.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensEntidade()
{
    const QString g = grupo();
    if (rEntidadeNova.idEntidade <= 0 || (g != QLatin1String("Expedidor") && g != QLatin1String("Recebedor")))
        return;
    const QString prefixo = g.toUpper() + QLatin1Char('_');
    const TEntidade& a = rEntidadeAtual;
    const TEntidade& n = rEntidadeNova;
    itemCampo(prefixo + QStringLiteral("CNPJ"), a.cnpj, n.cnpj, Comparacao::Maiuscula, 1, 0);
    itemCampo(prefixo + QStringLiteral("CPF"), a.cpf, n.cpf, Comparacao::Maiuscula, 1, 0);
    itemCampo(prefixo + QStringLiteral("INSCRICAO_ESTADUAL"), a.IE, n.IE, Comparacao::Maiuscula, 1, 0);
    itemCampo(prefixo + QStringLiteral("FONE"), a.fone, n.fone, Comparacao::Maiuscula, 1, 0);
    itemCampo(prefixo + QStringLiteral("RAZAO_SOCIAL"), a.nome, n.nome, Comparacao::Maiuscula, 1, 0);
    // The id is turned into text on both sides to fit itemCampo and is compared exactly, as letter
    // case has no part in a number.
    itemCampo(prefixo + QStringLiteral("ID_ENTIDADE"), cce_item::textoNumero(a.idEntidade), cce_item::textoNumero(n.idEntidade),
              Comparacao::Exata, 1, 0, false);
}

// Checks the documents of the new party under the same conditions as itensEntidade, so it concerns
// only an entity that could produce items.
void TF_CartaCorrecaoEletronicaDetalheCTeItem::confereEntidadeNova()
{
    const QString g = grupo();
    if (rEntidadeNova.idEntidade <= 0 || (g != QLatin1String("Expedidor") && g != QLatin1String("Recebedor")))
        return;
    const auto confere = [this](bool valido, const QString& campo, const QString& valor) {
        if (!valido)
            aviso(QStringLiteral("ATENÇÃO! O ") + campo + QStringLiteral(" (") + valor
                      + QStringLiteral(") da nova entidade é inválido. Por favor verifique."),
                  ui::mtWarning);
    };
    // An empty document is skipped, since a party normally has a CNPJ or a CPF and not both;
    // without this test the missing one would be reported as invalid.
    if (!rEntidadeNova.cnpj.isEmpty())
        confere(cce_item::cnpjValido(rEntidadeNova.cnpj), QStringLiteral("CNPJ"), rEntidadeNova.cnpj);
    if (!rEntidadeNova.cpf.isEmpty())
        confere(cce_item::cpfValido(rEntidadeNova.cpf), QStringLiteral("CPF"), rEntidadeNova.cpf);
}

} // namespace zorva
