// The screen configuration: which sub-page, panels and controls of the bank's page show for the
// modality chosen, by the committed screen table (TabelasModalidade.h), the rules every
// modality of a page follows after its row, and the favoured party a new row starts with.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "Apoio.h"
#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"

#include <QRegularExpression>

namespace zorva {

using namespace editor_modalidade;

// Sets up the page of the current bank for the row's modality. The order is: hide the shared
// parts, apply the table, apply the bank's own rules, and last fill the favoured party, which
// depends on what ended up visible.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade()
{
    if (!MainTable || !MainTable->Active())
        return;
    // These two are hidden for every bank before the page is looked up, so nothing shown for the
    // previous modality stays. The observation panel comes back through aplicaEfeitos when the
    // table row asks for it.
    visivel(QStringLiteral("TabPix"), false);
    visivel(QStringLiteral("pnlObservacao"), false);
    const QString chave = ChavePaginaAtual();
    const Pagina* pagina = paginaDaChave(chave);
    if (!pagina)
        return;
    const QString modalidade = S("MODALIDADE_PAGAMENTO");
    // These pages take their own route: configuraNovosBancos reads the table itself, so
    // configuraPelaTabela and configuraDepois are not run for them.
    if (pagina->pesquisa || pagina->banco == 422) {
        // The Banrisul presets go by the key kind the user had chosen, which the screen routine
        // empties on a new row.
        tipoChaveBanrisul_ = controle<ui::TRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"))->Value();
        configuraNovosBancos(chave, modalidade);
        // The field preparation runs after the sub-page has been chosen. The default branch takes
        // any remaining page of this group, so a new bank added to it needs its own case.
        switch (pagina->banco) {
        case 41:
            PreparaCamposBanrisul();
            break;
        case 422:
            PreparaCamposSafra();
            break;
        case 637:
            PreparaCamposSofisa();
            break;
        default:
            PreparaCamposSicoob();
        }
    } else if (chave != QStringLiteral("399")) {
        configuraPelaTabela(chave, QStringLiteral("tela"));
        // Runs after the table so that its rules have the last word on the controls that both of
        // them touch.
        configuraDepois(chave, modalidade);
    }
    // Must stay last: it looks at which panels are visible to decide what to fill and what to
    // clear.
    defaultsFavorecido();
}

// Applies the table rows for this page, moment and modality in the order they are returned, so a
// later row overrides an earlier one. The key must belong to a known page, because the definition
// is used without a test.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraPelaTabela(const QString& chave, const QString& momento)
{
    const Pagina* pagina = paginaDaChave(chave);
    for (const LinhaTela* linha : LinhasDoCodigo(chave, momento, S("MODALIDADE_PAGAMENTO")))
        aplicaLinha(*pagina, *linha);
}

// Brings one sub-page to the front. With escondeOutras the other tabs of the page are hidden too;
// without it they keep the state the caller gave them.
void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpagina(const Pagina& definicao, const QString& subpagina,
                                                         bool escondeOutras)
{
    auto* controleAbas = controle<ui::TPageControl>(definicao.subpaginas);
    controleAbas->setVisible(true);
    if (escondeOutras)
        for (const QString& aba : definicao.abas)
            controle<ui::TTabSheet>(aba)->setTabVisible(aba == subpagina);
    auto* aba = controle<ui::TTabSheet>(subpagina);
    // Repeated for the case in which the loop above did not run: the tab has to be visible before
    // it is made the active one.
    aba->setTabVisible(true);
    controleAbas->setActivePage(aba);
}

// Applies one table row: the sub-page and its caption, then the favoured party and document
// panels, the tax panels, the label and finally the further effects. An empty field in the row
// means that the part is left as it is.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaLinha(const Pagina& definicao, const LinhaTela& linha)
{
    const QString& sub = linha.subpagina;
    if (!sub.isEmpty()) {
        // On this page the tab is shown after hiding three named siblings, and just at the "tela"
        // moment. At another moment the same row goes through the general branch at the end.
        if (definicao.chave == QStringLiteral("237-PAGFOR") && sub == QStringLiteral("TabSheet_terceiro")
            && linha.momento == QStringLiteral("tela")) {
            for (const char* aba : {"TabSheet_cc", "TabSheet_doc", "TabSheet_ChequeOp"})
                visivel(QLatin1String(aba), false);
            // mostraSubpagina is not called in this branch, so the page's tab control is not
            // touched by it.
            visivel(sub, true);
        } else if (definicao.chave == QStringLiteral("341") && sub == QStringLiteral("TabTributoItau")) {
            // Bank 341 hides a fixed list of tabs for its tax and Pix sub-pages instead of all the
            // others, so a tab outside the list keeps its state.
            for (const char* aba : {"TabDupBancariaItau", "TabIpvaItau", "tbPIX"})
                visivel(QLatin1String(aba), false);
            mostraSubpagina(definicao, sub, false);
        } else if (definicao.chave == QStringLiteral("341") && sub == QStringLiteral("tbPIX")) {
            for (const char* aba : {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"})
                visivel(QLatin1String(aba), false);
            mostraSubpagina(definicao, sub, false);
        } else {
            mostraSubpagina(definicao, sub, true);
        }
        // The tax tab is shown besides the row's own sub-page when the row lists FGTS and the FGTS
        // box is set to 1. It comes after the branches above because they may have hidden it.
        if (linha.paineis.contains(QStringLiteral("FGTS")) && F("PAGAMENTO_FGTS").AsInteger() == 1)
            visivel(AbaTributo(definicao), true);
        QString legenda = linha.legenda;
        // "C" is a marker and not a caption: the tab takes the text chosen in the modality list,
        // or the row's description when the list has no text.
        if (legenda == QStringLiteral("C")) {
            legenda = controle<ui::TComboBox>(definicao.lista)->Text();
            if (legenda.isEmpty())
                legenda = S("DESCRICAO_MODALIDADE");
        }
        // For these two tabs the caption from the table is replaced by a fixed beginning followed
        // by the modality's text.
        if (definicao.chave == QStringLiteral("33")
            && (sub == QStringLiteral("TabTributoSantander") || sub == QStringLiteral("TabIpvaSantander"))) {
            QString c = controle<ui::TComboBox>(definicao.lista)->Text();
            legenda = QStringLiteral("Tributos e Impostos SEM código de barras - ")
                      + (c.isEmpty() ? S("DESCRICAO_MODALIDADE") : c);
        }
        // An empty caption leaves the tab with the one it already has.
        if (!legenda.isEmpty())
            controle<ui::TTabSheet>(sub)->setCaption(legenda);
    }
    // "S" shows the panel, any other text hides it, and an empty value does not touch it. Pages
    // without such a panel have no name for it and are skipped.
    if (!linha.fav.isEmpty() && !definicao.fav.isEmpty())
        visivel(definicao.fav, linha.fav == QStringLiteral("S"));
    if (!linha.doc.isEmpty() && !definicao.doc.isEmpty())
        visivel(definicao.doc, linha.doc == QStringLiteral("S"));
    // Each tax panel is set to shown or hidden, not just the ones listed, so panels of the
    // modality chosen before disappear. Rows of another moment do not touch them.
    if (definicao.tributos && linha.momento == QStringLiteral("tela")) {
        for (const PainelTributo& p : kPaineisTributo) {
            bool mostra = linha.paineis.contains(QString::fromUtf8(p.curto));
            // The FGTS panel needs both conditions: to be listed in the row and to have the FGTS
            // box at 1.
            if (QLatin1String(p.curto) == QLatin1String("FGTS"))
                mostra = mostra && F("PAGAMENTO_FGTS").AsInteger() == 1;
            // The panel names are the same for the banks apart from the ending, which comes from
            // the page definition.
            visivel(QLatin1String(p.painel) + definicao.sufixo, mostra);
        }
        if (definicao.chave == QStringLiteral("33") && sub == QStringLiteral("TabCreditoCCSantander"))
            for (const char* painel : {"pnlTipoServicoSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"})
                visivel(QLatin1String(painel), linha.paineis.contains(QLatin1String(painel)));
        if (definicao.chave == QStringLiteral("409"))
            visivel(QStringLiteral("pnlTipoDocumentoTribUnb"), linha.paineis.contains(QStringLiteral("pnlTipoDocumentoTribUnb")));
    }
    // Not every page has this label, so a missing one is accepted.
    if (!linha.rotulo.isEmpty())
        if (auto* rotulo = controle<ui::TLabel>(QStringLiteral("lblExercicio") + definicao.sufixo))
            rotulo->setCaption(linha.rotulo);
    // Last, so the effects named in the text can change what the panel rules above have just set.
    aplicaEfeitos(linha.mais);
}

// The further effects of a table row, as the notes word them: presets of columns (on insert
// only, or by the FGTS box), the bar-code grid and switch, and controls shown, hidden,
// enabled or disabled by name.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaEfeitos(const QString& mais)
{
    if (mais.isEmpty())
        return;
    if (mais.contains(QStringLiteral("`MontaGridCamposBoleto`")))
        MontaGridCamposBoleto();
    // The patterns are static so that they are compiled once; this method runs for each table row
    // applied.
    static const QRegularExpression alterna(QStringLiteral("`AlternaCodBarLinhaDigitavel` \"([BL])\""));
    if (const auto achado = alterna.match(mais); achado.hasMatch())
        AlternaCodBarLinhaDigitavel(achado.captured(1));
    // The text `X` := "01" when `PAGAMENTO_FGTS` = 1 gives X in group 2, 01 in group 3 and 1 in
    // group 5. Groups 1 and 5 are empty when the preset has no condition.
    static const QRegularExpression define(
        QStringLiteral("(on insert )?`(\\w+)` := \"([^\"]*)\"( when `PAGAMENTO_FGTS` = (\\d))?"));
    for (auto it = define.globalMatch(mais); it.hasNext();) {
        const auto achado = it.next();
        // A preset marked for insert does not overwrite what an existing row has stored.
        if (!achado.captured(1).isEmpty() && !insercao())
            continue;
        if (!achado.captured(5).isEmpty() && F("PAGAMENTO_FGTS").AsInteger() != achado.captured(5).toInt())
            continue;
        DefineSeEditando(F(achado.captured(2).toLatin1().constData()), achado.captured(3));
    }
    if (mais.contains(QStringLiteral("observation panel visible")))
        visivel(QStringLiteral("pnlObservacao"), true);
    // Clauses end in what happens to the controls they name; parentheses hold lists of names.
    QStringList clausulas;
    QString atual;
    int nivel = 0;
    // Cuts the text at semicolons, and at commas followed by a blank, when outside parentheses.
    // For example, `A` (`B`, `C`) hidden; `D` visible gives two clauses: the first hides A, B and
    // C, the second shows D.
    for (qsizetype i = 0; i < mais.size(); ++i) {
        const QChar c = mais[i];
        // Depth of the open parentheses; a separator counts at depth 0 alone.
        nivel += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (nivel == 0 && (c == u';' || (c == u',' && i + 1 < mais.size() && mais[i + 1] == u' '))) {
            clausulas << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last clause has no separator after it and would be lost without this line.
    clausulas << atual;
    static const QRegularExpression nome(QStringLiteral("`(\\w+)`"));
    for (const QString& clausula : clausulas) {
        const QString limpa = clausula.trimmed();
        // Presets were handled above, and a clause with a condition is not applied here, since the
        // condition would be ignored.
        if (limpa.contains(QStringLiteral(":=")) || limpa.contains(QStringLiteral(" when ")))
            continue;
        // The blank before each word makes it match as a whole word at the end of the clause. A
        // clause that ends in none of the four has no effect on the names in it.
        const bool habilita = limpa.endsWith(QStringLiteral(" enabled"));
        const bool desabilita = limpa.endsWith(QStringLiteral(" disabled"));
        const bool mostra = limpa.endsWith(QStringLiteral(" visible"));
        const bool esconde = limpa.endsWith(QStringLiteral(" hidden"));
        for (auto it = nome.globalMatch(limpa); it.hasNext();) {
            const QString alvo = it.next().captured(1);
            if (habilita || desabilita)
                habilitado(alvo, habilita);
            else if (mostra || esconde)
                visivel(alvo, mostra);
        }
    }
    static const QRegularExpression item(QStringLiteral("`(\\w+)` set to its (first|third) item"));
    for (auto it = item.globalMatch(mais); it.hasNext();) {
        // The text counts from one and the radio from zero: "third" selects index 2.
        const auto achado = it.next();
        if (auto* radio = controle<ui::TRadioGroup>(achado.captured(1)))
            radio->setItemIndex(achado.captured(2) == QStringLiteral("first") ? 0 : 2);
    }
}

// What every modality of a page is given after its table row.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraDepois(const QString& chave, const QString& m)
{
    // Exact comparison of the modality with a list of codes, leading zeros included: "1" is not
    // "01".
    const auto em = [&m](std::initializer_list<const char*> codigos) {
        for (const char* codigo : codigos)
            if (m == QLatin1String(codigo))
                return true;
        return false;
    };
    // The supplier's branch and account edits and their labels are switched together. The names
    // differ between banks by the ending passed in.
    const auto contas = [this](const QString& s, bool habilita) {
        for (const char* base : {"dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn", "lblAgForn", "lblDigAgForn",
                                 "lblCcForn", "lblDigCcForn"})
            habilitado(QLatin1String(base) + s, habilita);
    };
    // The two Pix modalities exclude each other: 45 opens the key kind and the key, 47 opens the
    // QR code, and the controls of the other one are disabled.
    const auto pix = [this, &m](const QString& tipo, const QString& chaveCampo, const QString& qrcode) {
        habilitado(tipo, m == QStringLiteral("45"));
        habilitado(chaveCampo, m == QStringLiteral("45"));
        habilitado(qrcode, m == QStringLiteral("47"));
    };
    // Items of a service-type group enabled for the modalities listed with their code; an item
    // whose code is not listed keeps its state.
    const auto itens = [this, &m](const char* nome, std::initializer_list<std::pair<const char*, QStringList>> regras) {
        // The group is used without a test, so the name must exist on the page. A code that has no
        // item in the group is passed over.
        auto* grupo = controle<ui::TRadioGroup>(QLatin1String(nome));
        for (const auto& [codigo, modalidades] : regras) {
            const int item = grupo->indexOfValue(QLatin1String(codigo));
            if (item >= 0)
                grupo->setItemEnabled(item, modalidades.contains(m));
        }
        grupo->update();
    };
    // A title without this column is treated like one with code 0: no favoured party of its own.
    const db::Field* favorecido = contexto_.editor.titulo->FindField(QStringLiteral("CODIGO_FAVORECIDO"));
    const bool semFavorecido = !favorecido || favorecido->AsInteger() == 0;
    // One branch per page. A rule that depends on the modality sets its control both ways, true or
    // false, so that changing the modality undoes what the previous one did.
    if (chave == QStringLiteral("1")) {
        habilitado(QStringLiteral("dbeCodBancoForn"), m != QStringLiteral("10"));
        contas(QStringLiteral("BB"), !em({"02", "10"}));
        visivel(QStringLiteral("ckPagFGTSBB"), m == QStringLiteral("11"));
        visivel(QStringLiteral("pnlTipoServBB"), false);
        controle<ui::TRadioGroup>(QStringLiteral("rgTipoServicoBB"))->setItemEnabled(0, m != QStringLiteral("05"));
        habilitado(QStringLiteral("rgTipoServicoDupBB"), !em({"30", "31"}));
        visivel(QStringLiteral("pnlTipoServPagBB"), m != QStringLiteral("04"));
    } else if (chave == QStringLiteral("33")) {
        // The bank can be changed when the modality is not 01 and the title has no favoured party;
        // otherwise a new row takes that party's bank in defaultsFavorecido.
        const bool livre = m != QStringLiteral("01") && semFavorecido;
        habilitado(QStringLiteral("dbeCodBancoFornSantander"), livre);
        habilitado(QStringLiteral("psqBancoSantander1"), livre);
    } else if (chave == QStringLiteral("237-CNAB240")) {
        contas(QStringLiteral("Bradesco"), !em({"02", "10"}));
        const QStringList credito = {"01", "02", "03", "10", "41"};
        const QStringList comReal = credito + QStringList{"05"};
        // Each pair is an item code and the modalities that enable it. With modality 05, items 01,
        // 03, 06 and 09 are enabled and 02, 04, 05, 07 and 08 are disabled.
        itens("rgTipoServicoBradesco",
              {{"01", comReal}, {"02", credito}, {"03", comReal + QStringList{"30", "31", "43"}},
               {"04", {"16", "17", "18", "19", "21", "22", "25", "27"}}, {"05", credito + QStringList{"04"}},
               {"06", comReal}, {"07", credito}, {"08", credito},
               {"09", comReal + QStringList{"06", "30", "31", "43"}}});
        itens("rgTipoServicoDupBradesco", {{"20", {"30", "31"}}, {"98", {"13", "30", "31"}}, {"22", {"19", "28"}}});
        if (em({"45", "47"})) {
            pix(QStringLiteral("cxDBRG_tipo_chave_pix"), QStringLiteral("DBM_chave_pix"), QStringLiteral("DBM_pix_qrcode"));
            controle<ui::TRadioGroup>(QStringLiteral("cxDBRG_tipo_do_pagamento"))->setItemIndex(0);
        }
    } else if (chave == QStringLiteral("341")) {
        contas(QStringLiteral("Itau"), !em({"02", "10"}));
        const QStringList credito = {"01", "02", "03", "10", "41"};
        const QStringList boletos = {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"};
        // With modality 30, for example, items 20 and 80 are enabled and the other items listed
        // here are disabled, because just those two use the boletos list.
        itens("rgTipoServicoItau",
              {{"10", credito + QStringList{"05"}}, {"15", credito}, {"20", boletos},
               {"22", {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"}}, {"30", credito + QStringList{"60"}},
               {"40", credito + QStringList{"05"}}, {"50", credito}, {"60", credito}, {"80", boletos}});
        itens("rgTipoServicoDupItau", {{"20", {"13", "30", "31"}}, {"98", {"13", "30", "31"}}, {"22", {"19", "28"}}});
        if (em({"45", "47"})) {
            pix(QStringLiteral("cxTipoChave"), QStringLiteral("memoChave"), QStringLiteral("memoQRCode"));
            // The column is written while the row is being edited; merely showing an existing row
            // does not change it.
            if (editando())
                DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("20"));
        }
    } else if (chave == QStringLiteral("356")) {
        habilitado(QStringLiteral("dbeCodBancoFornReal"), m != QStringLiteral("01"));
        habilitado(QStringLiteral("psqBancoReal1"), m != QStringLiteral("01"));
        // The account is closed for 02 and 10, while the bank depends on 01 alone, so the two
        // rules are kept apart.
        habilitado(QStringLiteral("dbCcFornReal"), !em({"02", "10"}));
        habilitado(QStringLiteral("dbDigCcFornReal"), !em({"02", "10"}));
        visivel(QStringLiteral("ckPagFGTSReal"), m == QStringLiteral("11"));
    } else if (chave == QStringLiteral("409")) {
        visivel(QStringLiteral("pnlReceitaTributoUnb"), m == QStringLiteral("05"));
        itens("rgCamaraCompensacaoUnb", {{"8", {"01"}}});
        // Modalities 01 and 02 enable items 1 to 4 and disable 7 and 8; modality 04 does the
        // opposite.
        itens("rgTipoServicoUnb", {{"1", {"01", "02"}}, {"2", {"01", "02"}}, {"3", {"01", "02"}}, {"4", {"01", "02"}},
                                   {"7", {"04", ""}}, {"8", {"04", ""}}});
        visivel(QStringLiteral("psqCodPagGPSUnb"), m == QStringLiteral("07"));
        visivel(QStringLiteral("pnlCodPagGPSUnb"), m == QStringLiteral("07"));
    } else if (chave == QStringLiteral("237-PAGFOR")) {
        // The panel is touched for modality 30 alone: it shows when the supplier bank is filled in
        // and is not 237, so a null bank hides it.
        if (m == QStringLiteral("30"))
            visivel(QStringLiteral("Panel14"), !F("CODIGO_BANCO_FORNECEDOR").IsNull()
                                                   && F("CODIGO_BANCO_FORNECEDOR").AsInteger() != 237);
    } else if (chave == QStringLiteral("745")) {
        // The modality codes compared on this page have three digits, so the text must be written
        // in full.
        visivel(QStringLiteral("pnlFilialCCCtb"), m == QStringLiteral("073"));
    }
}

// Banrisul, Safra, Sofisa and Sicoob: every sub-page hidden first, then the row of the code.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraNovosBancos(const QString& chave, const QString& m)
{
    const Pagina& pagina = *paginaDaChave(chave);
    for (const QString& aba : pagina.abas)
        visivel(aba, false);
    // Hidden here and shown again by mostraSubpagina, so a modality with no sub-page in the table
    // leaves the whole tab control out of sight.
    controle(pagina.subpaginas)->setVisible(false);
    // Both panels start visible again because the rules further down hide them for some
    // modalities.
    visivel(pagina.fav, true);
    visivel(pagina.doc, true);
    // Emptied before the presets below, which then write the clearing code for the modalities that
    // have a fixed one.
    if (insercao() && (chave == QStringLiteral("41") || chave == QStringLiteral("422")))
        vazio({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    // From the row these pages take the sub-page, its caption and the request to build the boleto
    // grid. The panel fields and the other effects are not applied here, so a change to them in
    // the table has no result on these four banks.
    for (const LinhaTela* linha : LinhasDoCodigo(chave, QStringLiteral("tela"), m))
        if (!linha->subpagina.isEmpty()) {
            // The other tabs were already hidden above, so there is no need to hide them again.
            mostraSubpagina(pagina, linha->subpagina, false);
            if (!linha->legenda.isEmpty())
                controle<ui::TTabSheet>(linha->subpagina)->setCaption(linha->legenda);
            if (linha->mais.contains(QStringLiteral("`MontaGridCamposBoleto`")))
                MontaGridCamposBoleto();
            mostraModoArrecadacao(linha->subpagina);
        }
    const auto em = [&m](std::initializer_list<const char*> codigos) {
        for (const char* codigo : codigos)
            if (m == QLatin1String(codigo))
                return true;
        return false;
    };
    // Writes the clearing code while the row is being edited, and does nothing when it is just
    // being displayed.
    const auto compensacao = [this](const QString& codigo) {
        if (editando())
            F("CODIGO_COMPENSACAO").SetAsString(codigo);
    };
    // The label tells the user which date format to type: with the day (DDMMAAAA) or just month
    // and year (MMAAAA).
    const auto exercicio = [this](const QString& rotulo, bool dia) {
        if (auto* label = controle<ui::TLabel>(rotulo))
            label->setCaption(dia ? QStringLiteral("Exercício (DDMMAAAA)") : QStringLiteral("Exercício (MMAAAA)"));
    };
    if (chave == QStringLiteral("41")) {
        const bool pix = m == QStringLiteral("45");
        habilitado(QStringLiteral("rgpBanrisulCamaraCompensacao"), em({"01", "10"}));
        for (const char* alvo : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix"})
            habilitado(QLatin1String(alvo), pix);
        // Modalities outside these lists keep the clearing code they have; for 01 and 10 the user
        // chooses it in the group enabled above.
        if (em({"03", "05"}))
            compensacao(QStringLiteral("700"));
        else if (em({"41", "43"}))
            compensacao(QStringLiteral("018"));
        else if (pix)
            compensacao(QStringLiteral("009"));
        // These modalities hide the favoured party panel, and defaultsFavorecido then clears the
        // name on a new row. Modality 17 asks for month and year, the other two for the full date.
        if (em({"16", "17", "18"})) {
            visivel(pagina.fav, false);
            exercicio(QStringLiteral("LblExercicioBanrisul"), m != QStringLiteral("17"));
        }
    } else if (chave == QStringLiteral("422")) {
        auto* radio = controle<ui::TDBRadioGroup>(QStringLiteral("rgpSafraCamaraCompensacao"));
        visivel(QStringLiteral("pnlSafraCamaraCompensacao"), em({"CC", "DOC", "TED"}));
        if (em({"CC", "DOC", "TED"})) {
            // DOC gives 01, TED gives 02 and CC, the remaining case, gives 03.
            compensacao(m == QStringLiteral("DOC") ? QStringLiteral("01") : m == QStringLiteral("TED") ? QStringLiteral("02")
                                                                                                       : QStringLiteral("03"));
            // The radio is set from the column and not from the code just chosen, so a row that is
            // only displayed shows what it has stored. It is disabled because the modality decides
            // the value.
            radio->setValue(S("CODIGO_COMPENSACAO"));
            radio->setEnabled(false);
        }
    } else if (chave == QStringLiteral("637")) {
        const bool fixa = em({"03", "41", "43", "44"});
        habilitado(QStringLiteral("rgpSofisaCamaraCompensacao"), !fixa);
        // The fixed code is written when the dataset is in the Edit state; a row being inserted
        // does not receive it from this line. Modality 03 gives 700, and 41, 43 and 44 give 018.
        if (fixa && contexto_.Q_Titulo_Modalidade->State() == db::DatasetState::Edit)
            F("CODIGO_COMPENSACAO").SetAsString(m == QStringLiteral("03") ? QStringLiteral("700") : QStringLiteral("018"));
        else if (em({"01", "04", "05", "50", "70"}) && editando())
            F("CODIGO_COMPENSACAO").Clear();
        if (em({"45", "47"})) {
            habilitado(QStringLiteral("ckb_Sofisa_tipo_chave_pix"), m == QStringLiteral("45"));
            habilitado(QStringLiteral("edt_Sofisa_chave_pix"), m == QStringLiteral("45"));
            habilitado(QStringLiteral("edt_sofisa_pix_qrcode"), m == QStringLiteral("47"));
            controle<ui::TRadioGroup>(QStringLiteral("ckb_sofisa_tipo_do_pagamento"))->setItemIndex(0);
        }
        // A modality that is not a number converts to 0 and falls outside the range. Within it, 16
        // and 18 ask for the full date and the others for month and year.
        if (!LinhasDoCodigo(chave, QStringLiteral("tela"), m).isEmpty() && m.toInt() >= 16 && m.toInt() <= 27)
            exercicio(QStringLiteral("LblExercicioSofisa"), em({"16", "18"}));
    } else if (chave == QStringLiteral("756")) {
        const bool fixa = em({"03", "41", "43"});
        habilitado(QStringLiteral("cxDBRadioGroup28"), !fixa);
        // Same rule as for bank 637, with a shorter list: 03 gives 700, 41 and 43 give 018, and
        // the group is disabled for the three.
        if (fixa && contexto_.Q_Titulo_Modalidade->State() == db::DatasetState::Edit)
            F("CODIGO_COMPENSACAO").SetAsString(m == QStringLiteral("03") ? QStringLiteral("700") : QStringLiteral("018"));
        else if (em({"01", "05"}) && editando())
            F("CODIGO_COMPENSACAO").Clear();
        if (em({"16", "17", "18"})) {
            visivel(QStringLiteral("PnlFavorecidoCPF_CNPJSicoob"), false);
            exercicio(QStringLiteral("LblExercicioSicoob"), m != QStringLiteral("17"));
        }
    }
}

// The favoured party of a new row comes from the title's supplier (or the title's own favoured
// party), and leaves a row whose page hides its panels.
void TF_Titulo_Pagar_Detalhe_Modalidade::defaultsFavorecido()
{
    // An existing row keeps the favoured party it was saved with.
    if (!insercao())
        return;
    db::Dataset& titulo = *contexto_.editor.titulo;
    // A title query without the column gives a null value instead of an error.
    const auto doTitulo = [&titulo](const char* nome) {
        const db::Field* campo = titulo.FindField(QLatin1String(nome));
        return campo ? campo->Value() : QVariant();
    };
    // A tab counts as shown when it is visible and also the active page. Another control counts
    // when neither it nor its window is hidden; while the window is not yet on screen, isVisibleTo
    // tells whether it would appear with the form.
    const auto mostrado = [this](const QString& nome) {
        QWidget* alvo = nome.isEmpty() ? nullptr : controle(nome);
        if (auto* aba = qobject_cast<ui::TTabSheet*>(alvo))
            return aba->TabVisible() && PageControl1->ActivePage() == aba;
        return alvo && !alvo->isHidden() && !alvo->window()->isHidden() ? true : alvo && alvo->isVisibleTo(this);
    };
    const QString chave = ChavePaginaAtual();
    const Pagina* pagina = paginaDaChave(chave);
    if (!pagina)
        return;
    // The panels count just when the bank's page is the active one, so a panel left visible on
    // another page does not cause a fill.
    const bool paginaMostrada = PageControl1->ActivePage() == controle<ui::TTabSheet>(pagina->nome);
    const bool semPaineis = pagina->fav.isEmpty();
    const bool favVisivel = paginaMostrada && (semPaineis || mostrado(pagina->fav));
    // A page without a document panel uses its favoured party panel for both decisions, and a page
    // with no panels at all counts as showing them.
    const bool docVisivel = paginaMostrada && (semPaineis || mostrado(pagina->doc.isEmpty() ? pagina->fav : pagina->doc));
    // The supplier's data fill empty columns and do not replace a name or document that is already
    // there.
    if (S("RAZAO_SOCIAL_FAVORECIDO").isEmpty() && favVisivel)
        F("RAZAO_SOCIAL_FAVORECIDO").SetValue(doTitulo("RAZAO_SOCIAL_FORNECEDOR"));
    if (S("CNPJ_CPF_FAVORECIDO").isEmpty() && docVisivel) {
        F("TIPO_PESSOA_FAVORECIDO").SetValue(doTitulo("TIPO_PESSOA_FORNECEDOR"));
        F("CNPJ_CPF_FAVORECIDO").SetValue(doTitulo("CGC_FORNECEDOR"));
    }
    // A title with its own favoured party replaces what was filled above, including values already
    // in the row, and brings its bank, branch and account as well. A null code converts to 0 and
    // skips this block.
    if (doTitulo("CODIGO_FAVORECIDO").toLongLong() != 0) {
        F("TIPO_PESSOA_FAVORECIDO").SetValue(doTitulo("TIPO_PESSOA_FORNECEDOR"));
        F("CNPJ_CPF_FAVORECIDO").SetValue(doTitulo("CGC_FAVORECIDO"));
        F("CODIGO_BANCO_FORNECEDOR").SetValue(doTitulo("CODIGO_BANCO_FAVORECIDO_CCE"));
        F("CODIGO_AGENCIA_FORNECEDOR").SetValue(doTitulo("AGENCIA_FAVORECIDO_CCE"));
        F("CONTA_CORRENTE_FORNECEDOR").SetValue(doTitulo("CONTA_FAVORECIDO_CCE"));
        F("DIGITO_AGENCIA_FORNECEDOR").SetValue(doTitulo("DIGITO_AGENCIA_CCE"));
        F("DIGITO_CONTA_FORNECEDOR").SetValue(doTitulo("DIGITO_CONTA_FAVORECIDO_CCE"));
        F("RAZAO_SOCIAL_FAVORECIDO").SetValue(doTitulo("RAZAO_FAVORECIDO"));
    }
    // Comes after both sources so that data of a hidden panel, which the user could not see or
    // correct, is removed whichever source supplied it. The bank and account columns are not
    // cleared here.
    if (!favVisivel)
        F("RAZAO_SOCIAL_FAVORECIDO").Clear();
    if (!docVisivel)
        vazio({"CNPJ_CPF_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
}

} // namespace zorva
