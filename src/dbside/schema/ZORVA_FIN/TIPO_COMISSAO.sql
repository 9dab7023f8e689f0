-- Commission types of the representatives; COMPOSICAO 'O' pays on the overprice (the price above
-- the table).
CREATE TABLE ZORVA_FIN.TIPO_COMISSAO (
    ID_TIPO_COMISSAO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO         VARCHAR2(100),
    COMPOSICAO        VARCHAR2(1)
);
