-- Points of sale (cash registers) of the shops.
CREATE TABLE ZORVA_FIN.PDV (
    CODIGO_PDV  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO   VARCHAR2(60)
);
