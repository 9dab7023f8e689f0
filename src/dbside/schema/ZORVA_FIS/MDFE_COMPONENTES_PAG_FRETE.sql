-- The components (freight value, tolls, expenses ...) of a manifest's freight payment.
CREATE TABLE ZORVA_FIS.MDFE_COMPONENTES_PAG_FRETE (
    ID_MDFE_COMPONENTES_PAG_FRETE  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE_PAGAMENTO_FRETE        NUMBER(10) NOT NULL,
    TIPO_COMPONENTE                VARCHAR2(2),
    VALOR_COMPONENTE               NUMBER(15,2),
    DESCRICAO                      VARCHAR2(100)
);
