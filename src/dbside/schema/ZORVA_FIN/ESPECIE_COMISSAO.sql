-- Kinds of commission and expense posted to the entities' current account.
CREATE TABLE ZORVA_FIN.ESPECIE_COMISSAO (
    SEQUENCIAL_ESPECIE_COMISSAO  NUMBER(10) NOT NULL PRIMARY KEY,
    NOME                         VARCHAR2(100),
    -- How the commission is composed; "R" paid to the representative.
    COMPOSICAO                   VARCHAR2(1),
    -- 'D' for a debit of the agent (a returned sale's commission taken back).
    OPERACAO                     VARCHAR2(1)
);
