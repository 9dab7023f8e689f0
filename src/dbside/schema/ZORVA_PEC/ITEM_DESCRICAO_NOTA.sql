-- The described items (animals by description) of a cattle entry note.
CREATE TABLE ZORVA_PEC.ITEM_DESCRICAO_NOTA (
    ID_ITEM_DESCRICAO_NOTA   NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
    DESCRICAO                VARCHAR2(120)
);
