-- Price tables, by number; with decentralised tables each company has its own.
CREATE TABLE ZORVA_VEN.TABELA_PRECO (
    SEQUENCIAL_TABELA_PRECO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_TABELA  NUMBER(10),
    DESCRICAO  VARCHAR2(100),
    CODIGO_EMPRESA  NUMBER(4),
    CANCELADO  NUMBER(1),
    -- The price kind ('CA' cash, 'CO' collection, ...) and the base table whose prices are its floor.
    TIPO_PRECO  VARCHAR2(2),
    SEQUENCIAL_TABELA_PRECO_BASE  NUMBER(10)
);
