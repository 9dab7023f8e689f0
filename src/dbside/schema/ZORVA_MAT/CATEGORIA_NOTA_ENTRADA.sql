-- Categories of entry notes: whether they move stock and the stock movement that undoes them.
CREATE TABLE ZORVA_MAT.CATEGORIA_NOTA_ENTRADA (
    SEQUENCIAL_CATEGORIA_ENTRADA    NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                       VARCHAR2(100),
    ATUALIZA_ESTOQUE_ENTRADA        VARCHAR2(1),
    TIPO_MOVIMENTACAO_CANCELAMENTO  NUMBER(10),
    -- Paper invoices: the print layout.
    ID_LAYOUT_NOTA_FISCAL           NUMBER(10)
);
