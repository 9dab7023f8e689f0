-- Global settings of the ERP: one row, one column per setting.
CREATE TABLE ZORVA.CONFIG_ZORVA (
    MOEDA_NACIONAL            NUMBER(10),
    MASCARA_CPF               VARCHAR2(20),
    MASCARA_CNPJ              VARCHAR2(20),
    UTILIZA_WEBSERVICE_CEP    VARCHAR2(1),
    CONDICAO_PAGAMENTO_VISTA  NUMBER(10),
    CODIGO_FUNCAO_MOTORISTA   NUMBER(10),
    CODIGO_PAIS_EMPRESA       NUMBER(4),
    -- What the protocol of an NFS-e key typed by hand ends with after its date (the NFS-e
    -- manager's format and the municipality's code); "_1_2705101" when null.
    NFSE_SUFIXO_PROTOCOLO     VARCHAR2(30)
);
