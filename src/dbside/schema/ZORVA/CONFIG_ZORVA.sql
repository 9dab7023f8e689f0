-- Global settings of the ERP: one row, one column per setting.
CREATE TABLE ZORVA.CONFIG_ZORVA (
    MOEDA_NACIONAL            NUMBER(10),
    MASCARA_CPF               VARCHAR2(20),
    MASCARA_CNPJ              VARCHAR2(20),
    UTILIZA_WEBSERVICE_CEP    VARCHAR2(1),
    CONDICAO_PAGAMENTO_VISTA  NUMBER(10)
);
