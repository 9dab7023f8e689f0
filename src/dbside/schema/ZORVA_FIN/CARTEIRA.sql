-- The portfolios a receivable title can stand in: simple collection, discounted at a bank,
-- sold to a factoring company, pledged, and the like.
CREATE TABLE ZORVA_FIN.CARTEIRA (
    CODIGO_CARTEIRA  NUMBER(5) NOT NULL PRIMARY KEY,
    DESCRICAO        VARCHAR2(60)
);
