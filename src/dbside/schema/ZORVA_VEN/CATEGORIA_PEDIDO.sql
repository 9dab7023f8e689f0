-- Order categories: whether their documents go to the fiscal books (LIVRO_FISCAL 1) or are
-- posted to the accounts (CONTABILIZAR 1).
CREATE TABLE ZORVA_VEN.CATEGORIA_PEDIDO (
    SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                    VARCHAR2(100),
    LIVRO_FISCAL                 NUMBER(1),
    CONTABILIZAR                 NUMBER(1)
);
