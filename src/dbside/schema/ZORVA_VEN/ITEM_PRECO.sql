-- The products of a price table: the minimum price an order may take, the released and the
-- promotional price that may go below a base table's price, the minimum negotiated weight and
-- the table value.
CREATE TABLE ZORVA_VEN.ITEM_PRECO (
    SEQUENCIAL_TABELA_PRECO  NUMBER(10) NOT NULL,
    SEQUENCIAL_PRODUTO       NUMBER(10) NOT NULL,
    PRECO_MINIMO             NUMBER(15,4),
    PRECO_LIBERADO           NUMBER(15,4),
    PRECO_PROMOCAO           NUMBER(15,4),
    PESO_MINIMO_NEGOCIADO    NUMBER(15,3),
    VALOR_TABELA             NUMBER(15,4),
    PRIMARY KEY (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO)
);
